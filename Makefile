# Kelvora: two commands for a new user. Both install what they need first.
#   make play   build the release game and start it (headless demo when there is no display)
#   make test   build the sanitizer build and the fuzz targets and run every test (with the kill
#               loop's 100 trials and each fuzz target for 60 s)
#   make package  build the release game and its .deb (build/release/kelvora_<version>_<arch>.deb)
# Further targets: bench (benchmarks, release build); the long campaigns (tests/README.md):
#   fuzz        each fuzz target for 10 minutes, five at once
#   soak        100 autoplayed levels in one process under the sanitizers, memory per level
#   soak-kill   the kill loop, 3,000 trials on the sanitizer build

JOBS ?= $(shell nproc)
FUZZ_JOBS ?= 5
SOAK_LEVELS ?= 100
KILL_TRIALS ?= 3000

.PHONY: play test package deps build-release build-dev build-fuzz bench fuzz soak soak-kill clean

deps:
	@bash scripts/deps.sh

build-release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build-dev: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)

build-fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

play: build-release
	@bash scripts/play.sh build/release/kelvora

test: build-dev build-fuzz
	ctest --preset dev -j $(JOBS)
	ctest --preset fuzz -j $(FUZZ_JOBS)

package: build-release
	cmake --build --preset release --target package

bench: build-release
	@bash scripts/bench.sh build/release

fuzz: build-fuzz
	KELVORA_FUZZ_SECONDS=600 ctest --preset fuzz -j $(FUZZ_JOBS)

soak: build-dev
	build/dev/tests/reliability/kelvora_soak --levels $(SOAK_LEVELS) --memory-log build/dev/soak-memory.txt

soak-kill: build-dev
	build/dev/tests/reliability/kelvora_kill_loop --binary build/dev/kelvora \
	  --shim build/dev/tests/reliability/libwrite_journal_shim.so --trials $(KILL_TRIALS)

clean:
	rm -rf build
