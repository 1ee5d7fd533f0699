# Orivane: `make run` to start it, `make test` to run every test. Both install what is missing.
BUILD ?= build
ASAN_BUILD ?= build-asan
CLANG_BUILD ?= build-clang
TSAN_BUILD ?= build-tsan
LINT_BUILD ?= build-lint
FUZZ_BUILD ?= build-fuzz
PACKAGE_BUILD ?= build-package
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test asan clang tsan lint fuzz deps test-deps package-deps bench font-sheet \
	install uninstall package pictures clean

all: build

# What building and running need; the tests, benchmarks and fuzzer need more.
deps:
	@scripts/install-deps run

test-deps:
	@scripts/install-deps test

package-deps:
	@scripts/install-deps package

# Extra cmake settings, e.g. CMAKE_ARGS=-DORIVANE_WERROR=ON as CI builds.
CMAKE_ARGS ?=

# The programs alone; test and bench add what they need to the same build directory. BUILD_TARGETS
# builds those targets instead of the default set.
BUILD_TARGETS ?=
build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) $(if $(BUILD_TARGETS),--target $(BUILD_TARGETS))

# Dependencies first, then the build, even under make -j.
run: deps
	@$(MAKE) --no-print-directory build
	$(BUILD)/orivane

test: test-deps
	@$(MAKE) --no-print-directory build CMAKE_ARGS="-DORIVANE_BUILD_TESTS=ON $(CMAKE_ARGS)"
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: test-deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DORIVANE_SANITIZE=ON \
		-DORIVANE_BUILD_TESTS=ON -DORIVANE_BUILD_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The tests built as make test builds them, with clang++ instead of g++, and run: code that only
# one compiler takes, or that one of them warns of, fails here. The package's tests are left to
# make test: the package is made with g++, as Debian makes it, and under clang++ lintian rightly
# finds printf unfortified (glibc fortifies it only for a compiler with __builtin_va_arg_pack).
clang: test-deps
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DORIVANE_BUILD_TESTS=ON -DORIVANE_BUILD_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	ctest --test-dir $(CLANG_BUILD) --output-on-failure -j $(JOBS) -LE package

# clang-tidy with the checks of .clang-tidy over every file the programs are built from, through the
# compile commands of a build directory that is only configured, never built; any finding fails,
# and so does a NOLINT that does not name its checks and say why.
lint: test-deps
	cmake -S . -B $(LINT_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DORIVANE_BUILD_TESTS=OFF -DORIVANE_BUILD_BENCH=OFF $(CMAKE_ARGS)
	run-clang-tidy -p $(LINT_BUILD) -j $(JOBS) -quiet
	@if grep -rnE 'NOLINT(NEXTLINE|BEGIN|END)?' src tools | \
			grep -vE 'NOLINT(NEXTLINE|BEGIN|END)?\([a-z0-9.,*-]+\): [^ ]'; then \
		echo "make lint: each NOLINT above must name its checks and say why: NOLINT(check): why" >&2; \
		exit 1; fi

# ThreadSanitizer over the tests where threads meet: the console (the speaker's worker), the
# sound sinks (the device's own thread), the whole runs on the headless console and in a
# terminal, and the built program's sound. Only the programs those tests need are built. Every
# process's report goes to a file of $(TSAN_BUILD)/reports, the tests' and the programs they
# start alike (whose stderr may be a terminal a test reads), and any report there fails the run.
# tests/tsan.supp holds what is left out, from other projects' libraries only.
TSAN_TARGETS = orivane_console_tests orivane_sound_tests orivane_app_tests orivane_e2e_tests
TSAN_E2E_SOUND = ^e2e\.([^.]*/)?[A-Za-z]*Sound[A-Za-z]*\.
TSAN_TESTS = ^(console|sound)\.|^app\.WholeRun|^e2e\.FullRun\.|$(TSAN_E2E_SOUND)
tsan: test-deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORIVANE_TSAN=ON \
		-DORIVANE_BUILD_TESTS=ON -DORIVANE_BUILD_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TARGETS)
	@rm -rf $(TSAN_BUILD)/reports && mkdir -p $(TSAN_BUILD)/reports
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan.supp \
		log_path=$(abspath $(TSAN_BUILD))/reports/tsan" \
		ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'; \
	status=$$?; for report in $(TSAN_BUILD)/reports/*; do \
		[ -f "$$report" ] || continue; cat "$$report"; status=1; \
	done; exit $$status

# libFuzzer (clang++, with ASan and UBSan) on each target of FUZZ_TARGETS in turn, each for its
# share of FUZZ_SECONDS. A target NAME is orivane_NAME_fuzz in tests/fuzz, its seeds
# tests/fuzz/corpus/NAME, which are only read: what it finds new goes to a scratch corpus in the
# build directory, and a crash to $(FUZZ_BUILD)/NAME-crash-*. The first target that crashes ends it.
FUZZ_TARGETS ?= key_decoder script_text script_options page_layout banner_picture paper_picture \
	psf_font hex_font gunzip
fuzz: test-deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DORIVANE_FUZZ=ON -DORIVANE_BUILD_TESTS=OFF -DORIVANE_BUILD_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS:%=orivane_%_fuzz)
	@share=$$(( $(FUZZ_SECONDS) / $(words $(FUZZ_TARGETS)) )); [ $$share -ge 1 ] || share=1; \
	for target in $(FUZZ_TARGETS); do \
		echo "fuzz: $$target for $$share s"; \
		mkdir -p $(FUZZ_BUILD)/corpus/$$target; \
		ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
			$(FUZZ_BUILD)/tests/fuzz/orivane_$${target}_fuzz -max_total_time=$$share \
			-print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/$$target- \
			$(FUZZ_BUILD)/corpus/$$target tests/fuzz/corpus/$$target || exit 1; \
	done

bench: test-deps
	@$(MAKE) --no-print-directory build CMAKE_ARGS="-DORIVANE_BUILD_BENCH=ON $(CMAKE_ARGS)"
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b"; done

# The programs (stripped, by the install rules), their manual pages and the README under PREFIX,
# or under DESTDIR/PREFIX for a staged install: make install PREFIX=/usr DESTDIR=/tmp/stage.
# $(INSTALL_RECORD) keeps every file it put in place, where it put it, and the folders it made,
# which make uninstall removes again (the folders only when empty).
PREFIX ?= /usr/local
DESTDIR ?=
INSTALL_RECORD = $(BUILD)/install-record.txt
install: deps
	@$(MAKE) --no-print-directory build CMAKE_ARGS="-DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_ARGS)"
	DESTDIR="$(DESTDIR)" scripts/install-tree install $(BUILD) $(INSTALL_RECORD)

uninstall:
	scripts/install-tree uninstall $(INSTALL_RECORD)

# The Debian package, from the same install rules, in a build of its own without the tests, so it
# links nothing the tests need: $(PACKAGE_BUILD)/orivane_<version>_<arch>.deb. It has the
# optimisation the tests run the program at (RelWithDebInfo: -O2), its symbols stripped by CPack,
# and the compiler and linker flags Debian builds its packages with, as dpkg-buildflags gives them,
# with every hardening feature on (hardening=+all adds -z now to Debian's defaults).
DEB_BUILD_MAINT_OPTIONS ?= hardening=+all
export DEB_BUILD_MAINT_OPTIONS
package: package-deps
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
		-DORIVANE_BUILD_TESTS=OFF -DORIVANE_BUILD_BENCH=OFF \
		-DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
		-DCMAKE_SHARED_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
		-DCMAKE_MODULE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" $(CMAKE_ARGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

# Every glyph of our font as text, to review its looks: a tool that a plain build leaves out.
font-sheet: deps
	@$(MAKE) --no-print-directory build BUILD_TARGETS=orivane-font-sheet
	$(BUILD)/orivane-font-sheet

# The README's pictures under docs/, made again from the built program.
pictures:
	@scripts/install-deps docs
	@$(MAKE) --no-print-directory build
	scripts/make-screenshot $(BUILD)/orivane docs/interactive-run.png
	scripts/banner-page $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD) \
		$(LINT_BUILD)
