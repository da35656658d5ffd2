# Plain entry points; each installs what it needs (Debian packages only) and builds with CMake.
JOBS ?= 2
BUILD ?= build
CMAKE_FLAGS ?=
ifeq ($(CI),true)
  CMAKE_FLAGS += -DKORVANI_WERROR=ON
endif

.PHONY: build test demo bench deps

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

demo: build
	scripts/demo $(BUILD)

bench: build
	@echo "No benchmarks yet."
