#pragma once
// The sample service's one demo account and its endpoints.

#include "fake_service.h"

namespace korvani::sample {

inline constexpr const char* kDemoEmail = "demo@korvani.test";
inline constexpr const char* kDemoPassword = "demo-password";

// Makes `service` answer as the Korvani service would for the demo account: sign-in
// (the first address is missing, as on older deployments), past shifts reaching 60 days
// back, the period, and the overview. With `refuse_token_headers`, shift calls carrying
// the token in headers get 401 and only the query parameter is accepted.
void serve_demo_account(FakeService& service, bool refuse_token_headers);

}  // namespace korvani::sample
