#include "platform/db/motor.h"

namespace platform::db {

bool esteServerPostgres(const QString &server) {
    const QString s = server.trimmed();
    return s.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           s.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive) || s.contains(QLatin1Char('='));
}

namespace pg {

// Each function gives what its SQLite counterpart (sqlitebinding.cpp) gives for the same values:
// dates are the system's texts ("yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "dd/MM/yyyy") or an OLE
// day number; a text that is no date gives NULL.
const std::vector<const char *> &functiiSistem() {
    static const std::vector<const char *> functii = {
        "CREATE EXTENSION IF NOT EXISTS citext",
        // How the table definitions spelled their names (every name is lower case on the
        // server): a reading that spells no name of its own ("SELECT *") shows its columns so.
        "CREATE TABLE IF NOT EXISTS public.velmora_nume_scrise (nume text PRIMARY KEY, scris text NOT NULL)",
        // Whether year, month and day name a day of the calendar: arithmetic alone, so the
        // checks below find out without an error to catch (a caught error costs a
        // subtransaction, and the checks run on every row written).
        R"(CREATE OR REPLACE FUNCTION public.velmora_zi_exista(y integer, l integer, z integer) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $f$
SELECT y >= 1 AND l BETWEEN 1 AND 12 AND z >= 1 AND z <= CASE l
    WHEN 2 THEN CASE WHEN y % 4 = 0 AND (y % 100 <> 0 OR y % 400 = 0) THEN 29 ELSE 28 END
    WHEN 4 THEN 30 WHEN 6 THEN 30 WHEN 9 THEN 30 WHEN 11 THEN 30 ELSE 31 END $f$)",
        // The date a stored value names, or NULL.
        R"(CREATE OR REPLACE FUNCTION public.velmora_data(t text) RETURNS date
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
    m text[];
    y int; l int; z int;
BEGIN
    IF t IS NULL THEN RETURN NULL; END IF;
    m := regexp_match(btrim(t), '^(\d{4})-(\d{1,2})-(\d{1,2})([ T]\d{1,2}:\d{2}(:\d{2}(\.\d+)?)?)?$');
    IF m IS NOT NULL THEN
        y := m[1]::int; l := m[2]::int; z := m[3]::int;
    ELSE
        m := regexp_match(btrim(t), '^(\d{1,2})/(\d{1,2})/(\d{4})( \d{1,2}:\d{2}(:\d{2})?)?$');
        IF m IS NULL THEN RETURN NULL; END IF;
        y := m[3]::int; l := m[2]::int; z := m[1]::int;
    END IF;
    IF NOT public.velmora_zi_exista(y, l, z) THEN RETURN NULL; END IF;
    RETURN make_date(y, l, z);
END
$f$)",
        R"(CREATE OR REPLACE FUNCTION public.velmora_data(x double precision) RETURNS date
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT DATE '1899-12-30' + floor(x)::int $f$)",
        R"(CREATE OR REPLACE FUNCTION public.getdate() RETURNS text
LANGUAGE sql STABLE AS $f$ SELECT to_char(localtimestamp(0), 'YYYY-MM-DD HH24:MI:SS') $f$)",
        // The server's clock in UTC, for the liveness of computers (heartbeats, locks): one
        // clock for every computer whatever its time zone, and no jump when summer time starts.
        R"(CREATE OR REPLACE FUNCTION public.getutcdate() RETURNS text
LANGUAGE sql STABLE AS $f$ SELECT to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS') $f$)",
        // SQLite's round(x, n) on a float; PostgreSQL rounds a float only to a whole number.
        R"(CREATE OR REPLACE FUNCTION public.round(x double precision, zecimale integer)
RETURNS double precision LANGUAGE sql IMMUTABLE AS $f$ SELECT round(x::numeric, zecimale)::double precision $f$)",
        // The date columns' checks: SQLite's date(d, '+N days') normalises a date, so a day that
        // does not exist differs from itself; here such a day (or any other text) gives ''.
        // Every part is checked before a date is made of it, so nothing here raises an error.
        R"(CREATE OR REPLACE FUNCTION public.date(d text, modificator text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
    y int; l int; z int;
BEGIN
    IF d IS NULL THEN RETURN NULL; END IF;
    IF d !~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}' THEN RETURN ''; END IF;
    y := substr(d, 1, 4)::int; l := substr(d, 6, 2)::int; z := substr(d, 9, 2)::int;
    IF NOT public.velmora_zi_exista(y, l, z) THEN RETURN ''; END IF;
    RETURN to_char(make_date(y, l, z) + modificator::interval, 'YYYY-MM-DD');
END $f$)",
        // As the server reads a time: hours up to 24:00:00, a 60th second carried into the next
        // minute.
        R"(CREATE OR REPLACE FUNCTION public.datetime(d text, modificator text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
    h int; mi int; s int;
BEGIN
    IF d IS NULL THEN RETURN NULL; END IF;
    IF d !~ '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$' THEN RETURN ''; END IF;
    IF NOT public.velmora_zi_exista(substr(d, 1, 4)::int, substr(d, 6, 2)::int, substr(d, 9, 2)::int) THEN
        RETURN '';
    END IF;
    h := substr(d, 12, 2)::int; mi := substr(d, 15, 2)::int; s := substr(d, 18, 2)::int;
    IF h > 24 OR mi > 59 OR s > 60 OR (h = 24 AND (mi > 0 OR s > 0)) THEN RETURN ''; END IF;
    RETURN to_char(d::timestamp + modificator::interval, 'YYYY-MM-DD HH24:MI:SS');
END $f$)",
        R"(CREATE OR REPLACE FUNCTION public.newid() RETURNS text
LANGUAGE sql VOLATILE AS $f$ SELECT upper(gen_random_uuid()::text) $f$)",
        R"(CREATE OR REPLACE FUNCTION public.year(t text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $f$ SELECT extract(year FROM public.velmora_data(t))::int $f$)",
        R"(CREATE OR REPLACE FUNCTION public.month(t text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $f$ SELECT extract(month FROM public.velmora_data(t))::int $f$)",
        R"(CREATE OR REPLACE FUNCTION public.day(t text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $f$ SELECT extract(day FROM public.velmora_data(t))::int $f$)",
        R"(CREATE OR REPLACE FUNCTION public.year(x double precision) RETURNS integer
LANGUAGE sql IMMUTABLE AS $f$ SELECT extract(year FROM public.velmora_data(x))::int $f$)",
        R"(CREATE OR REPLACE FUNCTION public.month(x double precision) RETURNS integer
LANGUAGE sql IMMUTABLE AS $f$ SELECT extract(month FROM public.velmora_data(x))::int $f$)",
        R"(CREATE OR REPLACE FUNCTION public.day(x double precision) RETURNS integer
LANGUAGE sql IMMUTABLE AS $f$ SELECT extract(day FROM public.velmora_data(x))::int $f$)",
        // The length without trailing blanks.
        R"(CREATE OR REPLACE FUNCTION public.len(t text) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT length(rtrim(t, ' ')) $f$)",
        R"(CREATE OR REPLACE FUNCTION public.fmt_date103(t text) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$ SELECT to_char(public.velmora_data(t), 'DD/MM/YYYY') $f$)",
        // "1,234.50": halves rounded away from zero, as numeric's round does.
        R"(CREATE OR REPLACE FUNCTION public.fmt_money1(x double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$
SELECT to_char(round(x::numeric, 2), 'FM999,999,999,999,999,990.00') $f$)",
        // STR(number [, length = 10 [, decimals = 0]]): right-aligned in `length` characters;
        // fewer decimals when the number does not fit, asterisks when its whole part does not.
        R"(CREATE OR REPLACE FUNCTION public.str(x double precision, lungime integer DEFAULT 10,
    zecimale integer DEFAULT 0) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
    s text;
    intreg int;
BEGIN
    IF x IS NULL OR lungime IS NULL OR lungime <= 0 THEN RETURN NULL; END IF;
    s := round(x::numeric, least(greatest(coalesce(zecimale, 0), 0), 16))::text;
    IF length(s) > lungime THEN
        intreg := coalesce(nullif(position('.' in s), 0) - 1, length(s));
        IF intreg > lungime THEN
            s := repeat('*', lungime);
        ELSE
            s := round(x::numeric, greatest(lungime - intreg - 1, 0))::text;
        END IF;
    END IF;
    RETURN lpad(s, lungime);
END
$f$)",
    };
    return functii;
}

}  // namespace pg
}  // namespace platform::db
