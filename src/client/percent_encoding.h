#pragma once
// Percent-encoding of text placed in a URL query.

#include <string>
#include <string_view>

namespace korvani {

// `text` with every byte outside the unreserved set (letters, digits, "-", ".", "_", "~")
// written as "%XX" in upper-case hex, so "+", "/" and "=" survive a query intact.
std::string percent_encode(std::string_view text);

}  // namespace korvani
