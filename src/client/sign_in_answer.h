#pragma once
// Reading one sign-in answer: a session token (and the profile of a JSON answer), or the
// text of the debug line that describes why there is none.

#include <optional>
#include <string>

#include "client/transport.h"
#include "util/json.h"
#include "util/result.h"

namespace korvani {

// What an answer that signs in gives.
struct SignInToken {
  std::string token;
  std::optional<Json> profile;  // the whole answer when it was a JSON object
};

// What `result`, the answer to a sign-in posted to `url`, gives, or the debug line that says
// why it gives no token: "URL: <url>, Status: <n>" or "URL: <url>, Error: <text>". Only a 200
// can carry a token: a JSON object's first filled token member (SessionToken, securitytoken,
// Token) when it is text without control characters, or a body that is not JSON (nor opens
// like a JSON object or array), trimmed of white space and double quotes, of at least 21
// characters without control characters, white space, '<' or '>'. Never throws.
Result<SignInToken> read_sign_in_answer(const HttpResult& result, const std::string& url);

}  // namespace korvani
