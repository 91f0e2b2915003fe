# Gloomfen - the two commands a newcomer needs: make run and make test.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
ARGS    ?=
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test assets bench clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Starts the game from the repository root; the game itself changes into data/.
run: build
	./$(BUILD)/gloomfen $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 900

# Rebuilds the binary data files in data/ from their sources in assets/.
assets: build
	@bash scripts/build-assets.sh $(BUILD)/gloomfen-tool

bench: build
	./$(BUILD)/gloomfen-bench

clean:
	rm -rf $(BUILD)
