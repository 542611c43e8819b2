# Front doors: `make run` and `make test`. Both install what is missing first.
ARGS ?=
JOBS ?= $(shell nproc)

.PHONY: all bootstrap build test run bench clean

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# Style gates around the sanitizer build: format first (seconds), clang-tidy last (minutes).
test: bootstrap
	@scripts/check-format
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan
	@JOBS=$(JOBS) scripts/check-tidy build/asan

run: build
	@scripts/run-dev $(ARGS)

bench: build
	@scripts/run-bench

clean:
	rm -rf build
