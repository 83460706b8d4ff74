#!/usr/bin/env bash
# Makes a release into dist/ and shows that anyone can rebuild it bit for bit.
#
# The committed tree (HEAD) is cloned twice, one clone after the other, into
# two folders of different paths, and each is built in Release in a build
# folder of its own, with another umask for the second. The first build runs
# the whole test suite (lintian and hardening-check on the package, the
# unpacked package started under Xvfb among them); the second builds the
# program only. Each then makes the Debian package (CPack) and the source
# archive (`git archive`: the committed files, in git's order, with git's
# modes and the commit's time). The two packages and the two archives must be
# identical byte for byte: the script fails on any difference and names the
# differing files (with diffoscope where it is installed, otherwise from the
# member lists and their sums). Both builds take SOURCE_DATE_EPOCH from the
# commit's date, for what is built (the icons' times in the program's
# resources) and for what is packed.
#
#   scripts/release.sh     RELEASE_BUILD_DIR chooses the work folder (build-release)
#
# dist/ then holds the package sketchpad_<version>_amd64.deb, the source
# archive sketchpad-<version>.tar.gz and SHA256SUMS for both. A packager who
# signs the package with their own name passes it on:
#   SKETCHPAD_PACKAGE_MAINTAINER="Name <address>" scripts/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."

git rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "release.sh: a release is made from a git checkout" >&2; exit 1; }
if [ -n "$(git status --porcelain)" ]; then
  echo "release.sh: the tree has uncommitted changes or untracked files; commit or remove them first:" >&2
  git status --short >&2
  exit 1
fi

scripts/deps.sh test
work=${RELEASE_BUILD_DIR:-build-release}
commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH
jobs=$(nproc)
maintainer=()
[ -z "${SKETCHPAD_PACKAGE_MAINTAINER:-}" ] || maintainer=(-DSKETCHPAD_PACKAGE_MAINTAINER="$SKETCHPAD_PACKAGE_MAINTAINER")

rm -rf "$work" dist
mkdir -p "$work"
work=$(cd "$work" && pwd)

# build <clone> <build folder> <out folder> <targets...>: clones the commit,
# builds the targets in Release, and writes the package and the source
# archive into the out folder.
build() {
  local clone=$1 build=$2 out=$3
  shift 3
  git clone -q --no-local . "$clone"
  git -C "$clone" checkout -q --detach "$commit"
  cmake -S "$clone" -B "$build" -DCMAKE_BUILD_TYPE=Release "${maintainer[@]}"
  cmake --build "$build" -j"$jobs" "$@"
  # cpack's working folders stay in the build; only the packages go out.
  (cd "$build" && cpack -G DEB -B "$build/package")
  mkdir -p "$out"
  cp "$build"/package/*.deb "$out"/
  local version
  version=$(dpkg-deb --field "$out"/*.deb Version)
  # The modes are git's (644, 755 for programs and folders), whatever the
  # tar.umask of the one who makes the release.
  git -C "$clone" -c tar.umask=0022 archive --format=tar.gz --prefix="sketchpad-$version/" \
    -o "$out/sketchpad-$version.tar.gz" "$commit"
}

echo "== first build, with the whole test suite"
build "$work/one/sketchpad" "$work/one/build" "$work/one/out"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$work/one/build" --output-on-failure --no-tests=error -j"$jobs"

echo "== second build, in another folder, cloned later, with another umask"
(umask 0002; build "$work/the-second-one/src" "$work/the-second-one/obj" "$work/the-second-one/out" --target sketchpad)

# Names what differs between two packages or two archives: diffoscope's
# report where it is installed, otherwise the members whose listing (modes,
# owners, sizes, times) or contents differ.
explain() {
  local a=$1 b=$2
  if command -v diffoscope >/dev/null; then
    diffoscope --text - "$a" "$b" || true
    return
  fi
  local x
  for x in a b; do
    local file=${!x} dir="$work/explain/$x"
    rm -rf "$dir"
    mkdir -p "$dir/files" "$dir/ar"
    case $file in
      *.deb)
        { ar t "$file" && (cd "$dir/ar" && ar x "$file" && sha256sum -- *); } >"$dir/members"
        dpkg-deb -c "$file" >"$dir/listing"
        dpkg-deb -x "$file" "$dir/files"
        dpkg-deb -e "$file" "$dir/files/DEBIAN"
        ;;
      *)
        : >"$dir/members"
        tar -tvzf "$file" >"$dir/listing"
        tar -xzf "$file" -C "$dir/files"
        ;;
    esac
    (cd "$dir/files" && find . -type f -exec sha256sum {} + | sort -k2) >"$dir/sums"
  done
  local found
  # The files whose contents differ first; then the archive members and the
  # listing (modes, owners, sizes, times), the first and the second build's
  # line one after the other.
  found=$(
    join -j 2 "$work/explain/a/sums" "$work/explain/b/sums" | awk '$2 != $3 {print "  differs: " $1}'
    diff "$work/explain/a/members" "$work/explain/b/members" | sed -n 's/^[<>]/  member:/p'
    diff "$work/explain/a/listing" "$work/explain/b/listing" | sed -n 's/^[<>]/  listed:/p' | head -n 40
  )
  echo "${found:-  the members, their listing and their contents are alike: only the bytes of the archive itself differ}"
}

echo "== comparing the two builds"
same=true
for first in "$work"/one/out/*; do
  name=$(basename "$first")
  second="$work/the-second-one/out/$name"
  if [ ! -f "$second" ]; then
    echo "release.sh: the second build made no $name" >&2
    same=false
  elif ! cmp -s "$first" "$second"; then
    echo "release.sh: $name differs between the two builds:" >&2
    explain "$first" "$second" >&2
    same=false
  fi
done
if ! $same; then
  echo "release.sh: the release is not reproducible (above); nothing is written to dist/" >&2
  exit 1
fi
(cd "$work" && sha256sum one/out/* the-second-one/out/*)

mkdir dist
cp "$work"/one/out/* dist/
(cd dist && sha256sum -- *.deb *.tar.gz >SHA256SUMS)
echo "release $(dpkg-deb --field dist/*.deb Version) of commit $commit, built twice alike, in dist/:"
ls -l dist
cat dist/SHA256SUMS
