# make run    installs what is missing, builds, starts Tintwright
# make test   installs what is missing, builds, runs every test (then again under sanitizers)
# make bench  builds and runs the benchmarks
# make deb    builds the Debian packages tintwright and tintwright-markup into dist/
# make fuzz   builds the fuzz targets with clang and libFuzzer and runs each for FUZZ_SECONDS
# make web    builds dist/tintwright.html, the page with the engine inside
# make npm    builds dist/tintwright-VERSION.tgz, the npm package with the same engine

BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
WEB_BUILD ?= build-web
JOBS ?= $(shell nproc)

.PHONY: run test bench deb fuzz packages build sanitize-test package-test web web-test web-tools reference-test npm npm-test

packages:
	@tools/ensure-packages

build: packages
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTWRIGHT_WINDOW=ON -DTINTWRIGHT_BENCHMARKS=ON \
	  -DTINTWRIGHT_WERROR=ON > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/app/tintwright

test: build
	ctest --test-dir $(BUILD) --output-on-failure
	$(MAKE) --no-print-directory reference-test
	$(MAKE) --no-print-directory -j $(JOBS) web-test
	$(MAKE) --no-print-directory npm-test
	$(MAKE) --no-print-directory sanitize-test
	$(MAKE) --no-print-directory package-test

# The ramp sweep is left out here: it repeats the same code paths 83 million times.
sanitize-test: packages
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTINTWRIGHT_SANITIZE=ON -DTINTWRIGHT_WINDOW=ON -DTINTWRIGHT_BENCHMARKS=OFF \
	  -DTINTWRIGHT_WERROR=ON > /dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure --label-exclude slow

deb: packages
	@JOBS=$(JOBS) tools/build-debs

# The suites above ran on this same source, so the package build leaves its own out.
package-test: packages
	@DEB_BUILD_OPTIONS=nocheck JOBS=$(JOBS) tools/build-debs
	tests/packaging/check-packages.sh dist

bench: build web-tools npm
	$(BUILD)/bench/markup_bench
	$(BUILD)/bench/window_bench
	bench/tool-throughput $(BUILD)/tintwright-markup
	$(WEB_ENV) node bench/web-bench.mjs $(BUILD)/bench/markup_bench
	$(WEB_ENV) TINTWRIGHT_PACKAGE=$$(ls $(CURDIR)/dist/tintwright-*.tgz) node bench/npm-bench.mjs

# The page: CMake builds the engine's own sources with Debian's emscripten, as it builds the
# programs, and Debian's utf8proc source. Emscripten's JavaScript helpers live in Debian's node
# module folder, which another node may not search.
WEB_ENV_BUILD = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}
EMSCRIPTEN_TOOLCHAIN = /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

web: packages
	@web/fetch-utf8proc $(WEB_BUILD)
	@$(WEB_ENV_BUILD) cmake -S . -B $(WEB_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(EMSCRIPTEN_TOOLCHAIN) \
	  -DCMAKE_BUILD_TYPE=Release -DTINTWRIGHT_WERROR=ON > /dev/null
	@$(WEB_ENV_BUILD) cmake --build $(WEB_BUILD) -j $(JOBS)
	@mkdir -p dist
	@cmp -s $(WEB_BUILD)/tintwright.html dist/tintwright.html || cp $(WEB_BUILD)/tintwright.html dist/tintwright.html
	@echo "dist/tintwright.html: $$(stat -c %s dist/tintwright.html) bytes"

# playwright-core from npm, at the version the lock file pins, drives Debian's Chromium: no
# browser of its own is downloaded.
WEB_NODE_MODULES = $(WEB_BUILD)/npm/node_modules
$(WEB_NODE_MODULES)/.package-lock.json: tests/web/package.json tests/web/package-lock.json | packages
	@mkdir -p $(WEB_BUILD)/npm
	cp tests/web/package.json tests/web/package-lock.json $(WEB_BUILD)/npm/
	cd $(WEB_BUILD)/npm && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund

web-tools: web $(WEB_NODE_MODULES)/.package-lock.json
WEB_ENV = TINTWRIGHT_NODE_MODULES=$(CURDIR)/$(WEB_NODE_MODULES) TINTWRIGHT_MARKUP=$(CURDIR)/$(BUILD)/tintwright-markup \
  TINTWRIGHT_PAGE=$(CURDIR)/dist/tintwright.html

# The tool's colour names and colour spaces against colorjs.io, and its formats against readers
# from npm, all pinned by the same lock file.
reference-test: build $(WEB_NODE_MODULES)/.package-lock.json
	TINTWRIGHT_NODE_MODULES=$(CURDIR)/$(WEB_NODE_MODULES) TINTWRIGHT_MARKUP=$(CURDIR)/$(BUILD)/tintwright-markup \
	  node --test tests/reference/

web-test: build web-tools
	$(WEB_ENV) node --test tests/web/

# The page's build makes the package's folder; npm packs it as it would for the registry.
npm: web
	@rm -f dist/tintwright-*.tgz
	@cd $(WEB_BUILD)/npm-package && npm pack --pack-destination $(CURDIR)/dist > /dev/null
	@echo "$$(ls dist/tintwright-*.tgz): $$(stat -c %s dist/tintwright-*.tgz) bytes"

npm-test: build npm $(WEB_NODE_MODULES)/.package-lock.json
	$(WEB_ENV) TINTWRIGHT_PACKAGE=$$(ls $(CURDIR)/dist/tintwright-*.tgz) node --test tests/npm/


# New inputs go to $(FUZZ_BUILD)/found/TARGET, faults to $(FUZZ_BUILD)/found/TARGET-crash-*;
# an input that found a fault joins fuzz/corpus/TARGET, which make test replays. The targets
# are those fuzz/CMakeLists.txt lists; a target with fuzz/TARGET.dict is handed its words.
fuzz: packages
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
	  -DTINTWRIGHT_FUZZ=ON -DTINTWRIGHT_WINDOW=OFF -DTINTWRIGHT_BENCHMARKS=OFF > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for target in $$(cat $(FUZZ_BUILD)/fuzz/fuzz-targets.txt); do \
	  echo "fuzzing $$target for $(FUZZ_SECONDS) s"; \
	  mkdir -p $(FUZZ_BUILD)/found/$$target; \
	  dict=; [ -f fuzz/$$target.dict ] && dict=-dict=fuzz/$$target.dict; \
	  $(FUZZ_BUILD)/fuzz/$${target}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $$dict \
	    -artifact_prefix=$(FUZZ_BUILD)/found/$$target- $(FUZZ_BUILD)/found/$$target fuzz/corpus/$$target \
	    2> $(FUZZ_BUILD)/found/$$target.log || { tail -40 $(FUZZ_BUILD)/found/$$target.log; exit 1; }; \
	  grep -E '^(Done|stat::number_of_executed_units)' $(FUZZ_BUILD)/found/$$target.log; \
	done
