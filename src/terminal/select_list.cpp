#include "terminal/select_list.h"

#include "terminal/cell_width.h"
#include "terminal/escapes.h"
#include "terminal/interrupt.h"
#include "terminal/keys.h"
#include "terminal/printable.h"
#include "terminal/question_line.h"

namespace korvani {
namespace {

// The list as drawn: the question, then one line a choice, each cut to the terminal's width
// so that none wraps; the widths drawn are kept to find the list again after a resize.
class List {
 public:
  List(Console& console, std::string_view question, const std::vector<std::string>& choices)
      : console_(console), question_(question), choices_(choices) {}

  // The whole list, from the current line down, with `selected` marked.
  std::string draw(std::size_t selected) {
    widths_.clear();
    const int columns = console_.width();
    const int room = columns > 1 ? columns - 1 : 1 << 20;
    std::vector<Span> header = question_spans(question_);
    header.push_back({" (Use arrow keys)", Style::dim});
    std::string bytes = line(header, room);
    bytes += draw_choices(selected, room);
    return bytes;
  }

  // The choices again, from the first choice's line, with `selected` marked.
  std::string redraw_choices(std::size_t selected) {
    widths_.resize(1);
    const int columns = console_.width();
    return escape::cursor_up(choices_.size()) +
           draw_choices(selected, columns > 1 ? columns - 1 : 1 << 20);
  }

  // Back to where the list began, however the terminal has wrapped it since.
  std::string back_to_start() const {
    // Appended rather than "\r" + …: g++ 12 at -O3 warns falsely (-Wrestrict) on the latter.
    std::string bytes = "\r";
    bytes += escape::cursor_up(rows_after_wrap(widths_, console_.width()));
    return bytes;
  }

 private:
  std::string draw_choices(std::size_t selected, int room) {
    const std::string pointer = console_.unicode() ? "❯ " : "> ";
    std::string bytes;
    for (std::size_t i = 0; i < choices_.size(); ++i) {
      const std::string text = printable(choices_[i]);
      bytes +=
          i == selected ? line({{pointer + text, Style::cyan}}, room) : line({{"  " + text}}, room);
    }
    return bytes;
  }

  // One line, cut to `room` cells, erasing what was there.
  std::string line(std::vector<Span> spans, int room) {
    int used = 0;
    for (Span& span : spans) {
      span.text = std::string(fit_prefix(printable(span.text), room - used));
      used += display_width(span.text);
    }
    widths_.push_back(used);
    return std::string(escape::kEraseLine) + console_.render(spans) + "\n";
  }

  Console& console_;
  std::string_view question_;
  const std::vector<std::string>& choices_;
  std::vector<int> widths_;
};

}  // namespace

std::size_t rows_after_wrap(const std::vector<int>& widths, int columns) {
  std::size_t rows = 0;
  for (int width : widths) {
    rows += columns > 0 && width > columns
                ? static_cast<std::size_t>((width + columns - 1) / columns)
                : 1;
  }
  return rows;
}

std::optional<std::string> choose_from_list(KeyReader& keys, Console& console,
                                            std::string_view question,
                                            const std::vector<std::string>& choices) {
  List list(console, question, choices);
  std::size_t selected = 0;
  take_terminal_events();  // an earlier resize or continue: the list is drawn as of now
  console.write_raw(list.draw(selected));
  for (;;) {
    const Key key = keys.next();
    const std::size_t before = selected;
    std::optional<std::string> answer;
    switch (key.kind) {
      case KeyKind::up:
        selected = selected == 0 ? choices.size() - 1 : selected - 1;
        break;
      case KeyKind::down:
        selected = (selected + 1) % choices.size();
        break;
      case KeyKind::character:
        if (key.text == "k") selected = selected == 0 ? choices.size() - 1 : selected - 1;
        if (key.text == "j") selected = (selected + 1) % choices.size();
        break;
      case KeyKind::resize: {
        // In two steps: draw() forgets what was drawn before, which back_to_start() needs.
        std::string bytes = list.back_to_start() + std::string(escape::kEraseBelow);
        bytes += list.draw(selected);
        console.write_raw(bytes);
        continue;
      }
      case KeyKind::continued:
        // What the shell wrote meanwhile is below the list: drawn again from here.
        console.write_raw(list.draw(selected));
        continue;
      case KeyKind::suspend:
        suspend();
        continue;
      case KeyKind::enter:
        answer = choices[selected];
        [[fallthrough]];
      case KeyKind::cancel:
      case KeyKind::escape:
      case KeyKind::end_of_input:
        // The question and its list give way to one line: the question and the answer.
        console.write_raw(list.back_to_start() + std::string(escape::kEraseBelow) +
                          answered_line(console, question, answer.value_or("")));
        return answer;
      default:
        break;
    }
    if (selected != before) console.write_raw(list.redraw_choices(selected));
  }
}

}  // namespace korvani
