#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# The Debian packages as a packager makes them and a user installs them:
#   - dpkg-buildpackage -us -uc -b in a copy of the tree (the build never
#     touches the sources) makes kolt, libkolt-help1, libkolt-help-dev and
#     python3-kolt-help;
#   - lintian --pedantic finds no error and no warning;
#   - no file of theirs belongs to a package installed on this system;
#   - dpkg installs them into a throw-away root over the one kolt package
#     that held everything before (the files that moved are taken over, so
#     the Breaks and Replaces hold), and they own every file they hold;
#   - from the installed files alone, kolt compiles a source into the bytes
#     that this build's kolt writes, examples/c/print_topic.c builds through
#     pkg-config against libkolt-help-dev and prints what this build's
#     print_topic prints, and the Python package imports and reads the help
#     file as the package in the tree does.
# Usage: debian_packages_test.sh SOURCE_ROOT WORK_DIR KOLT PRINT_TOPIC
#        HELP_LIBRARY
set -euo pipefail

source_root=$1 work=$2 built_kolt=$3 built_print_topic=$4 built_library=$5

fail() {
  echo "Debian packages test: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/kolt"

# The tree as a clean checkout has it: what git tracks and what it would
# track, without the build trees and what git ignores.
if git -C "$source_root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$source_root" ls-files -z --cached --others --exclude-standard |
    (cd "$source_root" && xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh) |
    tar -C "$source_root" --null -T - -cf - | tar -C "$work/kolt" -xf -
else
  tar -C "$source_root" --exclude=./build --exclude=node_modules -cf - . | tar -C "$work/kolt" -xf -
fi

cd "$work/kolt"
if ! DEB_BUILD_OPTIONS="parallel=8" dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1; then
  tail -n 60 "$work/build.log" >&2
  fail "dpkg-buildpackage failed (the whole log is $work/build.log)"
fi
cd "$work"

version=$(dpkg-parsechangelog -l kolt/debian/changelog -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
kolt_deb=kolt_${version}_${arch}.deb
library_deb=libkolt-help1_${version}_${arch}.deb
dev_deb=libkolt-help-dev_${version}_${arch}.deb
python_deb=python3-kolt-help_${version}_all.deb
for deb in "$kolt_deb" "$library_deb" "$dev_deb" "$python_deb"; do
  [[ -f $deb ]] || fail "dpkg-buildpackage made no $deb: $(ls ./*.deb)"
done

# lintian as a sponsor runs it: every tag down to the pedantic ones shown,
# and any error or warning fails (the overrides in debian/ say why each is there).
if ! lintian --no-cfg --pedantic --display-level '>=pedantic' --fail-on error,warning \
  "kolt_${version}_${arch}.changes" >lintian.log 2>&1; then
  cat lintian.log >&2
  fail "lintian reports errors or warnings"
fi
cat lintian.log

# What each package holds, as paths under /.
contents() {
  dpkg-deb --fsys-tarfile "$1" | tar -t | sed -n 's|^\./|/|; /[^/]$/p'
}
for deb in "$kolt_deb" "$library_deb" "$dev_deb" "$python_deb"; do
  contents "$deb"
done >files.txt
# dpkg -S names the package of every file it knows; ours must be none of them
# (kolt's own packages may be installed here, and count as none).
owned=$(xargs dpkg-query -S <files.txt 2>/dev/null |
  grep -v -E '^(kolt|libkolt-help1|libkolt-help-dev|python3-kolt-help)(:[a-z0-9]+)?: ' || true)
[[ -z $owned ]] || fail "files that installed packages own:
$owned"

# Where each file went: the programs and their pages to kolt, the shared
# library to the package named after its SONAME, the rest to the others.
expect_in() {
  local deb=$1 path=$2
  contents "$deb" | grep -qx -- "$path" || fail "$deb has no $path"
}
expect_in "$kolt_deb" /usr/bin/kolt
expect_in "$kolt_deb" /usr/share/man/man1/kolt.1.gz
expect_in "$kolt_deb" /usr/share/bash-completion/completions/kolt
expect_in "$library_deb" "/usr/lib/$triplet/libkolt-help.so.1"
expect_in "$dev_deb" /usr/include/kolt/help.h
expect_in "$dev_deb" "/usr/lib/$triplet/libkolt-help.a"
expect_in "$dev_deb" "/usr/lib/$triplet/pkgconfig/kolt-help.pc"
expect_in "$dev_deb" "/usr/lib/$triplet/cmake/kolt/koltConfig.cmake"
expect_in "$python_deb" /usr/lib/python3/dist-packages/kolt_help/__init__.py
for deb in "$kolt_deb" "$library_deb" "$dev_deb" "$python_deb"; do
  name=$(dpkg-deb -f "$deb" Package)
  expect_in "$deb" "/usr/share/doc/$name/copyright"
done
# Every program has its manual page and its completion.
while read -r program; do
  name=${program#/usr/bin/}
  expect_in "$kolt_deb" "/usr/share/man/man1/$name.1.gz"
  expect_in "$kolt_deb" "/usr/share/bash-completion/completions/$name"
done < <(contents "$kolt_deb" | grep '^/usr/bin/')

# The one package that came before: kolt 1.0.0, which held every file that
# the four packages hold now.
mkdir -p old/DEBIAN
for deb in "$kolt_deb" "$library_deb" "$dev_deb" "$python_deb"; do
  dpkg-deb -x "$deb" old
done
rm -rf old/usr/share/doc/libkolt-help1 old/usr/share/doc/libkolt-help-dev \
  old/usr/share/doc/python3-kolt-help
cat >old/DEBIAN/control <<END
Package: kolt
Version: 1.0.0
Architecture: $arch
Maintainer: The kolt developers <maintainers@kolt.invalid>
Description: help compiler for text-mode applications (one package)
END
dpkg-deb --root-owner-group -b old kolt_1.0.0_old.deb >/dev/null

# A throw-away root with a dpkg database of its own. The packages the ours
# depend on are the system's, not the root's, so dependencies are not
# checked there; the maintainer scripts run outside the root.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
in_root() {
  dpkg --root="$root" --force-depends --force-script-chrootless --force-not-root "$@" \
    >>dpkg.log 2>&1 || { cat dpkg.log >&2; fail "dpkg $* failed in the throw-away root"; }
}
in_root -i kolt_1.0.0_old.deb
# The libraries first, as apt may order them: they take over files that the
# old kolt still holds, which dpkg allows only through Replaces, and their
# Breaks make dpkg deconfigure it until it is upgraded.
in_root --auto-deconfigure --unpack "$library_deb" "$dev_deb" "$python_deb" "$kolt_deb"
# python3-kolt-help's postinst byte-compiles it with the py3compile of the
# python3 in the root, which this root has not; the others are configured.
in_root --configure kolt libkolt-help1 libkolt-help-dev
status=$(dpkg-query --root="$root" -W -f '${Package} ${Version} ${db:Status-Abbrev}\n' | sort)
expected="kolt $version ii 
libkolt-help-dev $version ii 
libkolt-help1 $version ii 
python3-kolt-help $version iU "
[[ $status == "$expected" ]] || fail "the root's packages are
$status
not
$expected"
for deb in "$kolt_deb" "$library_deb" "$dev_deb" "$python_deb"; do
  name=$(dpkg-deb -f "$deb" Package)
  while read -r path; do
    [[ -e $root$path ]] || fail "$path is not installed"
    owner=$(dpkg-query --root="$root" -S "$path" | sed 's/: .*//; s/:[a-z0-9]*$//')
    [[ $owner == "$name" ]] || fail "$path belongs to $owner, not $name"
  done < <(contents "$deb")
done

# kolt from the installed files alone: the same messages and bytes as this
# build's kolt.
mkdir compiled installed
cp "$source_root/examples/inkpad.txt" compiled/
cp "$source_root/examples/inkpad.txt" installed/
(cd compiled && "$built_kolt" inkpad >kolt.out) || fail "the built kolt failed"
(cd installed && env -i PATH="$root/usr/bin:/usr/bin:/bin" kolt inkpad >kolt.out) ||
  fail "the installed kolt failed: $(cat installed/kolt.out)"
cmp compiled/inkpad.hlp installed/inkpad.hlp || fail "the installed kolt writes other bytes"
cmp compiled/kolt.out installed/kolt.out || fail "the installed kolt prints something else"

# The C example through pkg-config, with the installed headers and library.
export PKG_CONFIG_LIBDIR=$root/usr/lib/$triplet/pkgconfig PKG_CONFIG_PATH=
libdir=$(pkg-config --variable=libdir kolt-help)
[[ $(realpath "$libdir") == "$root/usr/lib/$triplet" ]] || fail "pkg-config's libdir is $libdir"
# shellcheck disable=SC2046
cc -std=c99 -Wall -Werror -o print_topic "$source_root/examples/c/print_topic.c" \
  $(pkg-config --cflags kolt-help) -L"$libdir" -lkolt-help ||
  fail "print_topic.c does not build against libkolt-help-dev"
LD_LIBRARY_PATH=$libdir ./print_topic installed/inkpad.hlp 100 60 >c_installed.out ||
  fail "print_topic fails with the installed library"
"$built_print_topic" installed/inkpad.hlp 100 60 >c_built.out
cmp c_built.out c_installed.out || fail "print_topic prints something else with the installed library"

# The Python package from the installed files, against the package of the
# tree over this build's library.
cat >read_help.py <<'END'
import sys
import kolt_help
print(kolt_help.__file__)
with kolt_help.HelpFile(sys.argv[1]) as help_file:
    print(help_file.context_numbers)
    print("\n".join(help_file.topic(100).layout(60).lines))
END
env -i PATH=/usr/bin:/bin PYTHONDONTWRITEBYTECODE=1 \
  PYTHONPATH="$root/usr/lib/python3/dist-packages" \
  KOLT_HELP_LIBRARY="$root/usr/lib/$triplet/libkolt-help.so.1" \
  python3 read_help.py installed/inkpad.hlp >py_installed.out 2>&1 ||
  fail "the installed Python package fails: $(cat py_installed.out)"
[[ $(head -n 1 py_installed.out) == "$root/usr/lib/python3/dist-packages/kolt_help/__init__.py" ]] ||
  fail "kolt_help is not the installed one: $(head -n 1 py_installed.out)"
env -i PATH=/usr/bin:/bin PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$source_root/src/help/python" \
  KOLT_HELP_LIBRARY="$built_library" python3 read_help.py installed/inkpad.hlp >py_built.out
diff <(tail -n +2 py_built.out) <(tail -n +2 py_installed.out) ||
  fail "the installed Python package reads the help file otherwise"

rm -rf "$work"
echo "Debian packages: built, lintian clean, installed and used"
