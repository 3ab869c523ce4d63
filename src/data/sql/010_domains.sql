-- Domains the client casts to in its SQL text ("::t_money", "now()::t_date", ...).

CREATE DOMAIN t_id       AS numeric(15,0);
CREATE DOMAIN t_money    AS numeric;
-- Work-entry quantities only need a float; double precision keeps casts exact enough.
CREATE DOMAIN t_float    AS double precision;
CREATE DOMAIN t_integer  AS integer;
CREATE DOMAIN t_boolean  AS boolean;
-- Short codes: the same width as the other code columns.
CREATE DOMAIN t_code     AS varchar(30);
CREATE DOMAIN t_date     AS date;
CREATE DOMAIN t_datetime AS timestamp;

-- Dates are typed as dd.mm.yyyy on the workstations; read them day first.
-- Output stays ISO, which the ODBC driver parses.
DO $$
BEGIN
    EXECUTE format('ALTER DATABASE %I SET datestyle = %L', current_database(), 'ISO, DMY');
END
$$;
SET datestyle = 'ISO, DMY';
