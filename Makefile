# The two commands a newcomer needs: `make run` plays the game, `make test` runs every test.
# Both install missing Debian packages first (scripts/bootstrap).
# `make bench` builds the optimised release preset and runs every benchmark; `make fuzz` builds the
# libFuzzer programs with clang (installing it when missing) and runs each for FUZZ_SECONDS.
.PHONY: run test build bench fuzz release bootstrap format clean tsan soak long world64

FUZZ_SECONDS ?= 60

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake --preset default >/dev/null
	@cmake --build --preset default

run: build
	@scripts/run-game

test: bootstrap
	@cmake --preset default >/dev/null
	@cmake --build --preset default
	@ctest --preset default
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset asan

release: bootstrap
	@cmake --preset release >/dev/null
	@cmake --build --preset release

bench: release
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

fuzz:
	@scripts/bootstrap --fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	@scripts/run-fuzzers $(FUZZ_SECONDS)

# Not part of `make test`: the whole suite and the streaming soak under ThreadSanitizer.
tsan: bootstrap
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan
	@ctest --preset tsan

# Not part of `make test`: an hour of simulated free-roam streaming in the sanitizer build.
soak: bootstrap
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset soak

# Not part of `make test`: the 64 x 64 world (16 km) for long drives and benchmarks, in the release
# build's world64 folder; RIDGEHAUL_WORLD_DIR=build/release/world64 plays or drives it.
world64: bootstrap
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target free_roam_world_64

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	@rm -rf build

# Not part of `make test`: the 25 km drive over the streamed world, played twice with one seed;
# the two runs' tile-event logs must be the same.
long: bootstrap
	@cmake --preset default >/dev/null
	@cmake --build --preset default
	@ctest --preset long
