# Gloomfen - the two commands a newcomer needs: make run and make test.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
ARGS    ?=
CMAKE_FLAGS ?=
# CI builds (CI set, as CI services do) treat every compiler warning as an error.
WERROR  := $(if $(CI),ON,OFF)

.PHONY: all deps configure build run test test-sanitize fuzz assets bench web test-web install package clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLOOMFEN_WERROR=$(WERROR) $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Builds the game alone (not the tests and benchmarks) and starts it from the repository root;
# the game itself changes into data/.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target gloomfen
	./$(BUILD)/gloomfen $(ARGS)

# Every test, then the reason of each one that skipped (ctest shows only the word).
test: build
	@cd $(BUILD) && status=0; ctest --output-on-failure -j $(JOBS) --timeout 900 || status=$$?; \
		sed -n '/: Skipped$$/{n;s/^/skipped: /;p;}' Testing/Temporary/LastTest.log | sort | uniq -c; \
		exit $$status

# The whole test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer. Leaks
# inside system libraries (tests/lsan.supp) are not the game's; the same options serve a sanitizer
# build played in a window (see there for OpenGL): LSAN_OPTIONS=suppressions=tests/lsan.supp ./build-sanitize/gloomfen --window
LSAN_OPTIONS ?= suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
SANITIZE_BUILD ?= build-sanitize
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLOOMFEN_SANITIZE=ON -DGLOOMFEN_BENCH=OFF \
		-DGLOOMFEN_WERROR=$(WERROR) > /dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=$(LSAN_OPTIONS) \
		ctest --output-on-failure -j $(JOBS) --timeout 900

# Runs every fuzz target (fuzz/*.cpp, clang's libFuzzer) for FUZZ_SECONDS each, all at once.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := $(basename $(notdir $(wildcard fuzz/*.cpp)))
fuzz:
	@bash scripts/install-deps.sh fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLOOMFEN_BENCH=OFF \
		"-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	FUZZ_TARGETS="$(FUZZ_TARGETS)" bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Rebuilds the binary data files in data/ from their sources in assets/.
assets: build
	@bash scripts/install-deps.sh assets
	@bash scripts/build-assets.sh $(BUILD)/gloomfen-tool

# The browser version, built in build-web/ into build-web/site/, the folder to publish: serve it
# with any static file server and open index.html. Debian's emscripten finds its JavaScript parser among Debian's Node.js modules.
WEB_BUILD ?= build-web
export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web:
	@bash scripts/install-deps.sh web
	@emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release > /dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS)

# The browser version against the native game, in headless Chromium.
test-web: build web
	bash scripts/test-web.sh $(BUILD) $(WEB_BUILD)

# Installs the game under PREFIX (GNU layout: bin/, share/games/gloomfen/data, ...); DESTDIR stages it.
PREFIX  ?= /usr/local
DESTDIR ?=
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Builds the Debian package gloomfen_VERSION_amd64.deb in the build folder.
package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	./$(BUILD)/gloomfen-bench

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
