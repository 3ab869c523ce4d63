# Shared shell functions of the run and test commands. Source it; do not run it.

PROJECT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PG_BIN=/usr/lib/postgresql/15/bin
SUPERUSER=sys
SUPERUSER_PASSWORD=mubfelx

DEB_PACKAGES="cmake ninja-build g++ qt6-base-dev unixodbc unixodbc-dev odbc-postgresql \
postgresql-15 postgresql-client-15 libpq-dev libgtest-dev libgmock-dev libbenchmark-dev \
fonts-dejavu-core ccache lld dpkg-dev file desktop-file-utils pkgconf unzip poppler-utils \
qt6-charts-dev libxlsxwriter-dev"

# ensure_packages [PACKAGE...]: the list above and the ones named.
ensure_packages() {
    local missing=()
    for p in $DEB_PACKAGES "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

build_project() {
    local dir=${1:-$PROJECT_DIR/build}
    # The build stamp is the compile time; the compiler would take a fixed
    # SOURCE_DATE_EPOCH instead, and the guard could not tell builds apart.
    unset SOURCE_DATE_EPOCH
    cmake -S "$PROJECT_DIR" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$dir"
}

# Runs a command as the cluster owner: postgres refuses to run as root.
as_cluster_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

free_port() {
    local port
    for port in $(seq 54320 54399); do
        if ! (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then
            echo "$port"
            return 0
        fi
    done
    echo "no free port in 54320-54399" >&2
    return 1
}

# cluster_init DIR: a new cluster with the superuser and password logins over TCP.
cluster_init() {
    local dir=$1
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    chmod 700 "$dir"
    local pwfile
    pwfile=$(mktemp)
    echo "$SUPERUSER_PASSWORD" > "$pwfile"
    chmod 644 "$pwfile"
    as_cluster_owner "$PG_BIN/initdb" -D "$dir" -U "$SUPERUSER" --pwfile="$pwfile" \
        --auth-local=trust --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >/dev/null
    rm -f "$pwfile"
}

# cluster_start DIR PORT: listens on loopback only; the socket stays inside DIR.
cluster_start() {
    local dir=$1 port=$2
    as_cluster_owner "$PG_BIN/pg_ctl" -D "$dir" -l "$dir/server.log" -w -o \
        "-p $port -c listen_addresses=127.0.0.1 -c unix_socket_directories=$dir -c fsync=off" \
        start >/dev/null
}

# cluster_keep_settings DIR PORT: the settings cluster_start gives, in the configuration, so
# that `pg_ctl start` alone (a restart, a promoted standby) starts the server as they say.
cluster_keep_settings() {
    local dir=$1 port=$2
    cat >> "$dir/postgresql.conf" <<CONF
port = $port
listen_addresses = '127.0.0.1'
unix_socket_directories = '$dir'
fsync = off
CONF
}

# standby_start PRIMARY_DIR PRIMARY_PORT STANDBY_DIR STANDBY_PORT: a streaming standby of the
# running primary, made by pg_basebackup -R, started and made synchronous: from then on a
# commit returns only once the standby has it.
standby_start() {
    local primary=$1 primary_port=$2 standby=$3 port=$4
    mkdir -p "$standby"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$standby"
    chmod 700 "$standby"
    as_cluster_owner env PGPASSWORD="$SUPERUSER_PASSWORD" "$PG_BIN/pg_basebackup" -h 127.0.0.1 \
        -p "$primary_port" -U "$SUPERUSER" -D "$standby" -R -X stream -c fast \
        2> >(grep -v "skipping special file" >&2)
    rm -f "$standby/server.log"
    cluster_keep_settings "$standby" "$port"
    cluster_start "$standby" "$port"
    as_cluster_owner "$PG_BIN/psql" -X -q -h "$primary" -p "$primary_port" -U "$SUPERUSER" \
        -d postgres -c "alter system set synchronous_standby_names = '*'" \
        -c "select pg_reload_conf()" >/dev/null
    local tries
    for tries in $(seq 1 100); do
        [ "$(as_cluster_owner "$PG_BIN/psql" -X -Atq -h "$primary" -p "$primary_port" \
            -U "$SUPERUSER" -d postgres -c "select count(*) from pg_stat_replication where \
            sync_state = 'sync'")" = 1 ] && return 0
        sleep 0.1
    done
    echo "the standby in $standby did not become synchronous" >&2
    return 1
}

cluster_stop() {
    local dir=$1
    [ -f "$dir/postmaster.pid" ] || return 0
    as_cluster_owner "$PG_BIN/pg_ctl" -D "$dir" -m fast -w stop >/dev/null || true
}

# The Unicode driver's library where this machine's package put it (the folder names the
# architecture).
odbc_driver_path() {
    local path
    path=$(dpkg -L odbc-postgresql 2>/dev/null | grep -m1 '/psqlodbcw\.so$' || true)
    if [ -z "$path" ]; then
        for path in /usr/lib/*/odbc/psqlodbcw.so /usr/lib/odbc/psqlodbcw.so ""; do
            [ -f "$path" ] && break
        done
    fi
    if [ ! -f "$path" ]; then
        echo "psqlodbcw.so not found: is the package odbc-postgresql installed?" >&2
        return 1
    fi
    echo "$path"
}

# write_odbc_ini DIR PORT DBNAME [STANDBY_PORT]: the driver and the data source in files of our
# own. With a standby the data source names both servers as libpq's host list, which finds the
# one that accepts writes; the driver passes the list on only when it names no server itself.
write_odbc_ini() {
    local dir=$1 port=$2 db=$3 standby=${4:-} driver servers
    driver=$(odbc_driver_path)
    mkdir -p "$dir"
    cat > "$dir/odbcinst.ini" <<INI
[PostgreSQL Unicode]
Description=PostgreSQL ODBC driver (Unicode version)
Driver=$driver
INI
    servers="Servername=127.0.0.1
Port=$port"
    [ -n "$standby" ] && servers="Servername=
Port=
Pqopt=host=127.0.0.1,127.0.0.1 port=$port,$standby target_session_attrs=read-write"
    cat > "$dir/odbc.ini" <<INI
[kirno_erp_dev]
Driver=PostgreSQL Unicode
$servers
Database=$db
BoolsAsChar=1
TextAsLongVarchar=1
MaxVarcharSize=255
MaxLongVarcharSize=8190
UseServerSidePrepare=1
INI
    export ODBCSYSINI=$dir ODBCINI=$dir/odbc.ini
}
