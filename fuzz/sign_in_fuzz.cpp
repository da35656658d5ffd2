// One sign-in answer, status and body (or a failure text), as the client reads it.
#include <cstdint>
#include <string>

#include "client/sign_in_answer.h"
#include "fuzz_checks.h"

using namespace korvani;

namespace {

const std::string kUrl = "https://127.0.0.1:1/login";

// The statuses that matter most, else any from the input.
long status_of(std::uint8_t pick, std::uint8_t low) {
  // Half the picks give 200 and a quarter 401, so the input often gets as far as the body. The
  // rest spread out: pick 7 and low 10 give 100 + 1 * 8 + 2 = 110.
  switch (pick % 4) {
    case 0:
    case 1:
      return 200;
    case 2:
      return 401;
    default:
      return 100 + (pick / 4) * 8 + low % 8;
  }
}

// False for a C0 control, DEL, or a C1 control in UTF-8, which is 0xC2 followed by 0x80 to 0x9F;
// 0xC2 0xA0 passes.
bool sendable(const std::string& token) {
  for (std::size_t i = 0; i < token.size(); ++i) {
    const auto c = static_cast<unsigned char>(token[i]);
    if (c < 0x20 || c == 0x7F) return false;
    if (c == 0xC2 && i + 1 < token.size() &&
        (static_cast<unsigned char>(token[i + 1]) & 0xE0) == 0x80)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first two bytes choose the outcome and the status, so the body starts at the third and may
  // be empty.
  if (size < 2) return 0;
  std::string body(reinterpret_cast<const char*>(data) + 2, size - 2);
  // Only the chosen branch is evaluated, so `body` is moved from once.
  const HttpResult result =
      data[0] == 0xFF ? HttpResult(std::unexpect, TransportFailure{std::move(body)})  // no answer
                      : HttpResult(HttpResponse{status_of(data[0], data[1]), std::move(body)});
  const Result<SignInToken> answer = read_sign_in_answer(result, kUrl);
  if (answer) {
    fuzz::require(result && result->status == 200, "only a 200 signs in");
    fuzz::require(sendable(answer->token), "a token can travel as a header value");
    fuzz::require(!answer->profile || answer->profile->is_object(), "a profile is an object");
    fuzz::require(answer->profile || answer->token.find_first_of(" <>") == std::string::npos,
                  "a bare token is one word");
  } else {
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    fuzz::require(answer.error().rfind("URL: " + kUrl + ", ", 0) == 0, "a failure names the URL");
  }
  return 0;
}
