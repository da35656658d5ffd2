#pragma once
// The sample service's one demo account and its endpoints.

#include "support/fake_service.h"

namespace korvani::sample {

using test::FakeService;

inline constexpr const char* kDemoEmail = "demo@korvani.test";
inline constexpr const char* kDemoPassword = "demo-password";

struct DemoOptions {
  // Shift calls carrying the token in headers get 401; only the query parameter works.
  bool refuse_token_headers = false;
  // The first sign-in address is missing, as on older deployments.
  bool old_sign_in = false;
};

// Makes `service` answer as the Korvani service would for the demo account: sign-in,
// past shifts reaching 60 days back (never after today), the period (the schedule for the
// days after today), and the overview.
void serve_demo_account(FakeService& service, const DemoOptions& options);

}  // namespace korvani::sample
