# The README's two commands: `make run` and `make test`. The other targets are
# CI's steps (.ci/run); each builds only what it runs.
BUILD_DIR ?= build
SAN_BUILD_DIR ?= build-asan
TSAN_BUILD_DIR ?= build-tsan
JOBS ?= $(shell nproc)
CONFIG ?= examples/RestServerConfig.xml
SANITIZER_DIR := $(CURDIR)/scripts/sanitizers

.PHONY: deps build test run test-sanitize test-tsan fuzz bench clean format format-check \
	layering-check

deps:
	./scripts/install-deps.sh

# Extra CMake settings for every build folder; CI drops the debug information
# with CMAKE_ARGS=-DKAVET_DEBUG_INFO=none.
CMAKE_ARGS ?=

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Builds the two programs it starts, and nothing else (the tests and the
# editor are `make test`'s): the application-server simulator and the
# gateway on the demo configuration.
run: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target WebGatewayService appserver-sim
	./scripts/run-demo.sh $(BUILD_DIR) $(CONFIG)

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
# One clang build serves these tests and the fuzzers (make fuzz): every
# library is also instrumented for libFuzzer's coverage, which the tests ignore.
# No precompiled header: clang is handed it by its absolute path, which makes
# every test miss the compiler cache in another clone.
SAN_CONFIGURE = cmake -S . -B $(SAN_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKAVET_SANITIZE=ON -DKAVET_FUZZ=ON \
	-DKAVET_BENCH=OFF -DKAVET_EDITOR=OFF -DKAVET_DEBUG_INFO=lines -DKAVET_PCH=OFF $(CMAKE_ARGS)

test-sanitize: deps
	$(SAN_CONFIGURE)
	cmake --build $(SAN_BUILD_DIR) -j $(JOBS)
	cd $(SAN_BUILD_DIR) && ASAN_OPTIONS=detect_leaks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$(SANITIZER_DIR)/ubsan-fuzz.supp \
	  ctest --output-on-failure -j $(JOBS)

# The tests that run threads against each other, built with ThreadSanitizer:
# only those binaries (and the programs they start) are built. Every report
# fails the test; the suppressions cover uninstrumented libraries only.
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVET_TSAN=ON \
	  -DKAVET_BENCH=OFF -DKAVET_EDITOR=OFF -DKAVET_DEBUG_INFO=lines $(CMAKE_ARGS)
	cmake --build $(TSAN_BUILD_DIR) -j $(JOBS) --target concurrent_tests
	cd $(TSAN_BUILD_DIR) && \
	  TSAN_OPTIONS="second_deadlock_stack=1 suppressions=$(SANITIZER_DIR)/tsan.supp" \
	  ctest --output-on-failure -j $(JOBS) -L concurrent

# libFuzzer targets, run briefly with a fixed number of runs, each from its
# seed corpus and under a memory limit; they are built in the sanitizer
# folder, and only the fuzzers are built.
fuzz: deps
	$(SAN_CONFIGURE)
	cmake --build $(SAN_BUILD_DIR) -j $(JOBS) --target fuzzers
	JOBS=$(JOBS) ./scripts/run-fuzzers.sh $(SAN_BUILD_DIR)

bench: build
	@ls $(BUILD_DIR)/bench/*/ 2>/dev/null | grep -v -e CMake -e cmake -e ninja || true

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails when a file differs from what clang-format would make of it.
format-check:
	files=$$(git ls-files '*.cpp' '*.h') && echo "$$files" | xargs -r clang-format --dry-run --Werror

# Fails when an #include points against the direction of the layers.
layering-check:
	./scripts/check-layering.sh

clean:
	rm -rf $(BUILD_DIR) $(SAN_BUILD_DIR) $(TSAN_BUILD_DIR)
