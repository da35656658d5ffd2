#pragma once
// Whether two texts say the same but for lines that change on every run (a calendar's stamp).

#include <cstdio>
#include <string_view>

namespace korvani {

// Whether `a` and `b`, read from where they stand to their end, hold the same bytes once every
// line that begins with `skipped` is left out of each (none when `skipped` is empty). Reads no
// further than the first difference, in memory bounded by `skipped`'s length however long a
// line is; a read error counts as a difference.
bool same_lines(std::FILE* a, std::FILE* b, std::string_view skipped);

}  // namespace korvani
