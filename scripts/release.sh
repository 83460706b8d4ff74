#!/usr/bin/env bash
# Makes a release into dist/: a Release build, the whole test suite on it
# (lintian on the package and the unpacked package started under Xvfb among
# them), then the Debian package, the source archive and SHA256SUMS of both.
# The version is the project version in CMakeLists.txt.
#
#   scripts/release.sh        RELEASE_BUILD_DIR chooses the build folder (build-release)
#
# A packager who signs the package with their own name passes it on:
#   SKETCHPAD_PACKAGE_MAINTAINER="Name <address>" scripts/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# The source archive takes every file of the tree that is not a build folder
# or cache: in a git checkout, only committed work may go into a release.
in_git=false
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  in_git=true
  if [ -n "$(git status --porcelain)" ]; then
    echo "release.sh: the tree has uncommitted changes or untracked files; commit or remove them first:" >&2
    git status --short >&2
    exit 1
  fi
fi

scripts/deps.sh
build=${RELEASE_BUILD_DIR:-build-release}
jobs=$(nproc)
maintainer=()
[ -z "${SKETCHPAD_PACKAGE_MAINTAINER:-}" ] || maintainer=(-DSKETCHPAD_PACKAGE_MAINTAINER="$SKETCHPAD_PACKAGE_MAINTAINER")
scripts/configure.sh "$build" -DCMAKE_BUILD_TYPE=Release "${maintainer[@]}"
cmake --build "$build" -j"$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j"$jobs"

# cpack's working folders stay in the build; only the packages go to dist/.
out="$PWD/$build/release"
rm -rf "$out" dist
(cd "$build" && cpack -G DEB -B "$out" && cpack --config CPackSourceConfig.cmake -B "$out")
mkdir dist
cp "$out"/*.deb "$out"/*.tar.gz dist/

# The source archive must hold the sources and nothing else: exactly the
# committed files where git knows them, and never a build folder or cache.
archive=(dist/*.tar.gz)
listed=$(tar -tzf "${archive[0]}" | grep -v '/$' | sed 's|^[^/]*/||' | sort)
if grep -En '^(build[^/]*|dist|out|\.git)(/|$)|(^|/)(\.cache|__pycache__)/' <<<"$listed"; then
  echo "release.sh: the source archive holds build output or caches (above)" >&2
  exit 1
fi
if $in_git && ! diff <(git ls-files | sort) - <<<"$listed"; then
  echo "release.sh: the source archive differs from the committed files (< committed, > archived)" >&2
  exit 1
fi

(cd dist && sha256sum -- *.deb *.tar.gz >SHA256SUMS)
echo "release $(dpkg-deb --field dist/*.deb Version) in dist/:"
ls -l dist
cat dist/SHA256SUMS
