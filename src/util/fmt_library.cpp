// fmt's compiled part, built into the program from the library's own headers instead of
// loaded from libfmt.so: one shared library fewer to map and relocate at every start.
// Everything that is not a template comes with the header below; the two templates here are
// the ones the headers leave to the library.

#include <fmt/format-inl.h>
#include <fmt/format.h>

namespace fmt::detail {
template auto thousands_sep_impl<char>(locale_ref) -> thousands_sep_result<char>;
template auto decimal_point_impl<char>(locale_ref) -> char;
}  // namespace fmt::detail
