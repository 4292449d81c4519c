# make run    installs what is missing, builds, starts Tintwright
# make test   installs what is missing, builds, runs every test (then again under sanitizers)
# make bench  builds and runs the benchmarks
# make deb    builds the Debian packages tintwright and tintwright-markup into dist/
# make fuzz   builds the fuzz targets with clang and libFuzzer and runs each for FUZZ_SECONDS

BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = line_assembler colour_stops
JOBS ?= $(shell nproc)

.PHONY: run test bench deb fuzz packages build sanitize-test package-test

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

# New inputs go to $(FUZZ_BUILD)/found/TARGET, faults to $(FUZZ_BUILD)/found/TARGET-crash-*;
# an input that found a fault joins fuzz/corpus/TARGET, which make test replays.
fuzz: packages
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
	  -DTINTWRIGHT_FUZZ=ON -DTINTWRIGHT_WINDOW=OFF -DTINTWRIGHT_BENCHMARKS=OFF > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for target in $(FUZZ_TARGETS); do \
	  echo "fuzzing $$target for $(FUZZ_SECONDS) s"; \
	  mkdir -p $(FUZZ_BUILD)/found/$$target; \
	  $(FUZZ_BUILD)/fuzz/$${target}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/found/$$target- $(FUZZ_BUILD)/found/$$target fuzz/corpus/$$target \
	    2> $(FUZZ_BUILD)/found/$$target.log || { tail -40 $(FUZZ_BUILD)/found/$$target.log; exit 1; }; \
	  grep -E '^(Done|stat::number_of_executed_units)' $(FUZZ_BUILD)/found/$$target.log; \
	done
