# Plain entry points; each installs what it needs (Debian packages only) and builds with CMake.
JOBS ?= 2
BUILD ?= build
CMAKE_FLAGS ?=
ifeq ($(CI),true)
  CMAKE_FLAGS += -DKORVANI_WERROR=ON
endif

.PHONY: configure build test demo bench deps test-sanitize fuzz install uninstall package format format-check
MAKEFLAGS += --no-print-directory

# Ninja builds in about three quarters of make's time; a build folder another generator made is
# made again. $(1): the folder; $(2): the options.
define configure
	@grep -qs 'CMAKE_GENERATOR:INTERNAL=Ninja' $(1)/CMakeCache.txt || rm -rf $(1)
	cmake -G Ninja -S . -B $(1) $(2)
endef

deps:
	@scripts/install-deps

configure: deps
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS))

build: configure
	cmake --build $(BUILD) -j$(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The program, its man page, completions and README under $(DESTDIR)$(PREFIX), stripped;
# only what is installed is built.
PREFIX ?= /usr/local
install: configure
	cmake --build $(BUILD) -j$(JOBS) --target korvani korvani-man korvani-completions
	DESTDIR="$(DESTDIR)" scripts/install $(BUILD) "$(PREFIX)"

# What the last `make install` from $(BUILD) put in place, and the folders it made, once empty.
uninstall:
	@DESTDIR="$(DESTDIR)" scripts/uninstall $(BUILD)

# korvani_{version}_amd64.deb in $(PACKAGE_BUILD), checked by lintian. Built as Debian builds its
# own (-O2 -g, stripped in the package), so CI packages the folder `make test` has just built
# (PACKAGE_BUILD=build PACKAGE_FLAGS=) instead of compiling everything once more.
PACKAGE_BUILD ?= build-package
PACKAGE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANI_TESTS=OFF
package:
	scripts/install-deps package
	$(call configure,$(PACKAGE_BUILD),$(PACKAGE_FLAGS) $(CMAKE_FLAGS))
	cmake --build $(PACKAGE_BUILD) -j$(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB
	tests/install/check-package $(PACKAGE_BUILD)/korvani_*_amd64.deb
	lintian --fail-on error,warning --display-info $(PACKAGE_BUILD)/korvani_*_amd64.deb

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer; any report fails it.
SANITIZE_BUILD ?= build-sanitize
test-sanitize: deps
	$(call configure,$(SANITIZE_BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANI_SANITIZE=ON $(CMAKE_FLAGS))
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:print_stacktrace=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j$(JOBS)

# Each libFuzzer target for FUZZ_SECONDS from the seeds in fuzz/corpus. Debian 12's clang 19:
# the default clang 14 cannot read libstdc++'s std::expected.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz:
	scripts/install-deps fuzz
	$(call configure,$(FUZZ_BUILD),-DCMAKE_CXX_COMPILER=clang++-19 -DKORVANI_FUZZ=ON -DKORVANI_TESTS=OFF $(CMAKE_FLAGS))
	cmake --build $(FUZZ_BUILD) -j$(JOBS)
	FUZZ_JOBS=$(JOBS) fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Builds only the program and the sample service, with the build's progress on one line.
demo: deps
	@echo "Building korvani and the sample service (a few minutes the first time)..."
	@[ -f $(BUILD)/build.ninja ] || { rm -rf $(BUILD) && scripts/quiet cmake -G Ninja -S . \
	  -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS); }
	@scripts/progress cmake --build $(BUILD) -j$(JOBS) --target korvani korvani-sample-service
	@scripts/demo $(BUILD)

# Start-up, round trips through a latency proxy, aggregation at scale and memory against a
# hostile service (docs/performance.md).
BENCH_BUILD ?= build-bench
bench:
	scripts/install-deps bench
	$(call configure,$(BENCH_BUILD),-DCMAKE_BUILD_TYPE=Release -DKORVANI_BENCH=ON -DKORVANI_TESTS=OFF)
	cmake --build $(BENCH_BUILD) -j$(JOBS) --target korvani-startup-bench korvani-latency-bench \
	  korvani-aggregation-bench korvani-memory-bench
	$(BENCH_BUILD)/bench/korvani-startup-bench --runs 400 --report-runs 10
	$(BENCH_BUILD)/bench/korvani-latency-bench --delay-ms 25 --runs 5
	$(BENCH_BUILD)/bench/korvani-aggregation-bench --benchmark_repetitions=3 \
	  --benchmark_report_aggregates_only=true
	$(BENCH_BUILD)/bench/korvani-memory-bench --runs 3

# The C++ sources in the house style (.clang-format): `format` rewrites them in place,
# `format-check` (run by CI) fails on any file that differs.
FORMATTED = git ls-files -z '*.h' '*.cpp' | xargs -0
format:
	@scripts/install-deps format
	$(FORMATTED) clang-format -i
format-check:
	@scripts/install-deps format
	$(FORMATTED) clang-format --dry-run -Werror
