#!/usr/bin/env bash
# unpacked-package-test.sh SOURCE_DIR BUILD_DIR CPACK
# Packs the program of BUILD_DIR as scripts/package does, unpacks the package as a
# workstation would get it, checks its files and menu entry, and starts the unpacked
# program with a server and a database on its command line, on a workstation with no data
# source: it must reach the sign-in window, whose activation writes the build's stamp into
# the database. The test cluster comes from PGHOST, PGPORT, PGUSER and PGPASSWORD.
set -euo pipefail
source_dir=$1 build_dir=$2 cpack=$3

work=$(mktemp -d /tmp/kirno-package-XXXXXX)
chmod 755 "$work"
db=kirno_package_$$
client=""
finish() {
    [ -n "$client" ] && kill "$client" 2>/dev/null || true
    psql -X -q -d postgres -c "drop database if exists $db" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap finish EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The package, packed beside the build rather than in it.
(cd "$build_dir" && unset SOURCE_DATE_EPOCH && "$cpack" -G DEB -B "$work/out" >"$work/cpack.log") \
    || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/kirno-erp_*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libodbc2 libpq5 odbc-postgresql; do
    [[ ",$depends," =~ [,\ ]$needed[\ ,\(] ]] || fail "Depends lacks $needed"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/kirno-erp usr/share/applications/kirno-erp.desktop \
            usr/share/icons/hicolor/scalable/apps/kirno-erp.svg \
            usr/share/doc/kirno-erp/copyright usr/share/doc/kirno-erp/changelog.Debian.gz \
            usr/share/man/man1/kirno-erp.1.gz; do
    [ -f "$root/$file" ] || fail "$file missing"
done
[ -x "$root/usr/bin/kirno-erp" ] || fail "the program is not executable"
file "$root/usr/bin/kirno-erp" | grep -q ', stripped' || fail "the program is not stripped"

entry=$root/usr/share/applications/kirno-erp.desktop
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "desktop-file-validate"
fi
grep -qx 'Categories=Office;' "$entry" || fail "the entry is not in the office menu"
grep -qx 'Exec=kirno-erp' "$entry" || fail "the entry does not start kirno-erp"
grep -qx 'Icon=kirno-erp' "$entry" || fail "the entry does not name the installed icon"

# The plant's database, reached the way "kirno-erp SERVER DATABASE" reaches a server: on
# port 5432. The test cluster is on another port, so the server named is a folder whose
# socket for port 5432 is the cluster's.
PGPASSWORD=$PGPASSWORD "$source_dir/scripts/create-database" "$PGHOST" "$PGPORT" "$db" "$PGUSER" \
    >"$work/create.log" 2>&1 || { cat "$work/create.log"; fail "create-database"; }
socket_dir=$(psql -X -At -d "$db" -c "show unix_socket_directories" | cut -d, -f1)
server=$work/server
mkdir "$server"
ln -s "$socket_dir/.s.PGSQL.$PGPORT" "$server/.s.PGSQL.5432"
psql -X -q -d "$db" -c "update ver set d=0, t=0"

# A workstation without the data source: the system's driver list, no odbc.ini of anyone's.
mkdir "$work/home"
: >"$work/odbc.ini"
(
    export HOME=$work/home XDG_RUNTIME_DIR=$work/home ODBCINI=$work/odbc.ini
    unset ODBCSYSINI
    cd "$work/home"
    exec env QT_QPA_PLATFORM=offscreen "$root/usr/bin/kirno-erp" "$server" "$db"
) >"$work/client.log" 2>&1 &
client=$!

stamp=""
for _ in $(seq 1 60); do
    stamp=$(psql -X -At -d "$db" -c "select d || ' ' || t from ver where d <> 0")
    [ -n "$stamp" ] && break
    kill -0 "$client" 2>/dev/null || { cat "$work/client.log"; fail "the program ended at start"; }
    sleep 0.5
done
[ -n "$stamp" ] || { cat "$work/client.log"; fail "no sign-in window within 30 s"; }
kill -0 "$client" 2>/dev/null || fail "the program left after the sign-in's activation"
kill "$client"
wait "$client" 2>/dev/null || true
client=""
echo "build stamp written by the unpacked program: $stamp"

# The stamp is the build's compile time, compiled in: the moment the stamp's source was
# compiled, not the time of packing, unpacking or starting.
object=$(find "$build_dir/src" -name 'BuildStampText.cpp.o' | head -1)
[ -n "$object" ] || fail "BuildStampText.cpp.o not found in $build_dir"
compiled=$(stat -c %Y "$object")
read -r d t <<<"$stamp"
stamped=$(date -d "${d:0:4}-${d:4:2}-${d:6:2} 00:00:00 $t seconds" +%s)
echo "compiled at $(date -d "@$compiled" '+%F %T'), stamp $(date -d "@$stamped" '+%F %T')"
(( stamped <= compiled && compiled - stamped <= 300 )) \
    || fail "the stamp is not the build's compile time"
echo "ok"
