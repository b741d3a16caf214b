# Kelvora: two commands for a new user. Both install what they need first.
#   make play   build the release game and start it (headless demo when there is no display)
#   make test   build the sanitizer build and run every test
#   make package  build the release game and its .deb (build/release/kelvora_<version>_<arch>.deb)
# Further targets: bench (benchmarks, release build), soak (long campaigns).

JOBS ?= $(shell nproc)

.PHONY: play test package deps build-release build-dev bench clean

deps:
	@bash scripts/deps.sh

build-release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build-dev: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)

play: build-release
	@bash scripts/play.sh build/release/kelvora

test: build-dev
	ctest --preset dev -j $(JOBS)

package: build-release
	cmake --build --preset release --target package

bench: build-release
	@bash scripts/bench.sh build/release

clean:
	rm -rf build
