# make run    installs what is missing, builds, starts Tintwright
# make test   installs what is missing, builds, runs every test (then again under sanitizers)
# make bench  builds and runs the benchmarks
# make deb    builds the Debian packages tintwright and tintwright-markup into dist/

BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: run test bench deb packages build sanitize-test package-test

packages:
	@tools/ensure-packages

build: packages
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTWRIGHT_WINDOW=ON -DTINTWRIGHT_BENCHMARKS=ON > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/app/tintwright

test: build
	ctest --test-dir $(BUILD) --output-on-failure
	$(MAKE) --no-print-directory sanitize-test
	$(MAKE) --no-print-directory package-test

# The ramp sweep is left out here: it repeats the same code paths 83 million times.
sanitize-test: packages
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTINTWRIGHT_SANITIZE=ON -DTINTWRIGHT_WINDOW=ON -DTINTWRIGHT_BENCHMARKS=OFF > /dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure --label-exclude slow

deb: packages
	@JOBS=$(JOBS) tools/build-debs

# The suites above ran on this same source, so the package build leaves its own out.
package-test: packages
	@DEB_BUILD_OPTIONS=nocheck JOBS=$(JOBS) tools/build-debs
	tests/packaging/check-packages.sh dist

bench: build
	$(BUILD)/bench/markup_bench
	$(BUILD)/bench/window_bench
	bench/tool-throughput $(BUILD)/tintwright-markup
