-- Logins of the client and what they may do.
--
-- Cluster roles are shared by every database of the server, so they are created
-- only when missing; an existing role keeps its password. All logins belong to
-- the group kirno_user: reading the plant's tables and writing its working data
-- (requests, stock, purchases, the shop floor), no right to create, alter or drop
-- anything. The group kirno_catalogues adds writing the catalogues (staff,
-- partners, items, operations, processes): the logins whose menu opens them. The
-- clerks and the economist see "Справочники" disabled, so they are not in it.
-- The superuser sys exists already.

DO $$
DECLARE
    l record;
BEGIN
    FOR l IN SELECT * FROM (VALUES ('kirno_user'), ('kirno_catalogues')) AS v(name) LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = l.name) THEN
            BEGIN
                EXECUTE format('CREATE ROLE %I NOLOGIN', l.name);
            EXCEPTION WHEN duplicate_object OR unique_violation THEN
                NULL;   -- created at the same moment by a parallel setup
            END;
        END IF;
    END LOOP;

    FOR l IN SELECT * FROM (VALUES
            ('zulmira', 'zulmira1', false),
            ('kestova', 'kestova1', false),
            ('brandik', 'brandik1', false),
            ('econom',  'econom1',  false),
            ('master',  'master1',  true),
            ('sklad',   'sklad1',   true)) AS v(login, pw, catalogues)
    LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = l.login) THEN
            BEGIN
                EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L NOSUPERUSER NOCREATEDB'
                               ' NOCREATEROLE INHERIT IN ROLE kirno_user', l.login, l.pw);
                -- dates typed day first, also in databases copied from this one
                EXECUTE format('ALTER ROLE %I SET datestyle = %L', l.login, 'ISO, DMY');
            EXCEPTION WHEN duplicate_object OR unique_violation THEN
                NULL;
            END;
        END IF;
        IF NOT pg_has_role(l.login, 'kirno_user', 'MEMBER') THEN
            EXECUTE format('GRANT kirno_user TO %I', l.login);
        END IF;
        IF l.catalogues AND NOT pg_has_role(l.login, 'kirno_catalogues', 'MEMBER') THEN
            EXECUTE format('GRANT kirno_catalogues TO %I', l.login);
        END IF;
    END LOOP;

    EXECUTE format('GRANT CONNECT, TEMPORARY ON DATABASE %I TO kirno_user', current_database());
END
$$;

GRANT USAGE ON SCHEMA public, adm_user, adm_role, cmn_contractor, cmn_department,
    hrms_staffpos, cmn_inventory_items, cmn_msm, mnf_operation, mnf_proc_tech, mnf_app,
    accounts_dep, stk_stocks, stk_purchase TO kirno_user;

GRANT SELECT ON ALL TABLES IN SCHEMA adm_role, cmn_contractor, cmn_department, hrms_staffpos,
    cmn_inventory_items, cmn_msm, mnf_operation, mnf_proc_tech, mnf_app, accounts_dep,
    stk_stocks, stk_purchase TO kirno_user;
GRANT INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA mnf_app, accounts_dep, stk_stocks,
    stk_purchase TO kirno_user;
-- A line's copy of its process is working data; the processes themselves are catalogues.
GRANT INSERT, UPDATE, DELETE ON mnf_proc_tech.tp_operation TO kirno_user;
-- Accepting a receipt moves the item's cost price.
GRANT UPDATE (cost_price) ON cmn_inventory_items.inventory_items TO kirno_user;
GRANT INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA adm_role, cmn_contractor,
    cmn_department, hrms_staffpos, cmn_inventory_items, cmn_msm, mnf_operation, mnf_proc_tech
    TO kirno_catalogues;
-- The movement log is the database's own; the users table is kept by the administrator.
REVOKE INSERT, UPDATE, DELETE ON stk_stocks.stk_move FROM kirno_user;
GRANT SELECT ON adm_user.users TO kirno_user;
-- An action leaves its id; ids are looked up, never changed.
GRANT SELECT, INSERT ON action_done TO kirno_user;
-- Every client raises the build stamp, and nothing else of ver: the decimal separator goes
-- into every client's SQL text, so only the administrator sets it.
GRANT SELECT ON ver TO kirno_user;
GRANT UPDATE (d, t) ON ver TO kirno_user;

-- The main window's "clear the database" empties the working data.
GRANT TRUNCATE ON ALL TABLES IN SCHEMA mnf_app, accounts_dep, stk_stocks, stk_purchase
    TO kirno_user;
GRANT TRUNCATE ON mnf_proc_tech.tp_operation TO kirno_user;

GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public, adm_user, adm_role, cmn_contractor,
    cmn_department, hrms_staffpos, cmn_inventory_items, cmn_msm, mnf_operation, mnf_proc_tech,
    mnf_app, accounts_dep, stk_stocks, stk_purchase TO kirno_user;

GRANT EXECUTE ON FUNCTION truncate_tables(text), mnf_app.ins_app_spec(numeric, numeric,
    numeric, numeric, numeric, numeric), accounts_dep.divide_between_person(numeric),
    accounts_dep.set_tabel_day(integer, integer, date), standby_data_age() TO kirno_user;

-- Roles of persons; each login's person carries one.
INSERT INTO adm_role.roles(s_name, s_caption, d_begin, b_active) VALUES
    ('admin',   'Администратор',     current_date, true),
    ('clerk',   'Делопроизводитель', current_date, true),
    ('econom',  'Экономист',         current_date, true),
    ('master',  'Мастер',            current_date, true),
    ('sklad',   'Кладовщик',         current_date, true),
    ('worker',  'Рабочий',           current_date, true);

-- One person per login, not yet an employee: the plant links each to its staff
-- (department, position) when it fills in the personnel catalogue.
INSERT INTO cmn_contractor.person(s_caption, s_second_name, s_first_name, s_third_name,
                                  b_employee, id_department, id_role)
SELECT v.caption, v.caption, '', '', false, 0,
       (SELECT r.id FROM adm_role.roles r WHERE r.s_name = v.role)
  FROM (VALUES ('Администратор',       'admin',  1),
               ('Делопроизводитель 1', 'clerk',  2),
               ('Делопроизводитель 2', 'clerk',  3),
               ('Делопроизводитель 3', 'clerk',  4),
               ('Экономист',           'econom', 5),
               ('Мастер',              'master', 6),
               ('Кладовщик',           'sklad',  7)) AS v(caption, role, n)
 ORDER BY v.n;

INSERT INTO adm_user.users(s_name, s_caption, d_registered, b_active, id_person)
SELECT v.login, v.caption, current_date, true,
       (SELECT p.id FROM cmn_contractor.person p WHERE p.s_caption = v.caption)
  FROM (VALUES ('sys',     'Администратор'),
               ('zulmira', 'Делопроизводитель 1'),
               ('kestova', 'Делопроизводитель 2'),
               ('brandik', 'Делопроизводитель 3'),
               ('econom',  'Экономист'),
               ('master',  'Мастер'),
               ('sklad',   'Кладовщик')) AS v(login, caption);
