-- Workstations' open lists follow what others change: after each statement that changes
-- a table of the plant the server sends a notice on the channel named by the table
-- ("mnf_app.app_spec"), its payload the table and the ids of the rows changed
-- ("mnf_app.app_spec:12,15"), or "many" past a hundred rows and for a truncate. The server
-- sends each distinct notice once per transaction, at its commit, and none for a rollback.
--
-- Re-runnable: scripts/create-database loads it again into a database made before it.

SET client_min_messages = warning;

CREATE OR REPLACE FUNCTION public.notify_change() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_table text := TG_TABLE_SCHEMA || '.' || TG_TABLE_NAME;
    v_ids   text[];
BEGIN
    -- Each branch names only the transition tables its trigger has.
    IF TG_OP = 'INSERT' THEN
        SELECT array_agg(r.id::text) INTO v_ids FROM (SELECT id FROM new_rows LIMIT 101) r;
    ELSIF TG_OP = 'DELETE' THEN
        SELECT array_agg(r.id::text) INTO v_ids FROM (SELECT id FROM old_rows LIMIT 101) r;
    ELSIF TG_OP = 'UPDATE' THEN
        -- An update keeps its rows' ids.
        SELECT array_agg(r.id::text) INTO v_ids FROM (SELECT id FROM new_rows LIMIT 101) r;
    ELSE
        v_ids := array_fill('0'::text, ARRAY[101]);
    END IF;
    IF v_ids IS NULL THEN
        RETURN NULL;  -- the statement changed no row
    END IF;
    PERFORM pg_notify(v_table, v_table || ':' || CASE WHEN cardinality(v_ids) > 100 THEN 'many'
                                                      ELSE array_to_string(v_ids, ',') END);
    RETURN NULL;
END
$$;

-- Every table of the plant with an id, catalogues too (a renamed item renames it in the
-- lists that show it); not the record of committed actions, which no list shows and every
-- action writes. Statement triggers: a statement of many rows sends one notice.
-- A trigger with transition tables takes one event, hence three of them and the truncate.
DO $$
DECLARE
    t record;
BEGIN
    FOR t IN
        SELECT c.oid::regclass AS rel
          FROM pg_class c
          JOIN pg_namespace n ON n.oid = c.relnamespace
         WHERE c.relkind = 'r'
           AND n.nspname NOT IN ('pg_catalog', 'information_schema', 'pg_toast')
           AND c.oid <> 'public.action_done'::regclass
           AND EXISTS (SELECT 1 FROM pg_attribute a
                        WHERE a.attrelid = c.oid AND a.attname = 'id' AND NOT a.attisdropped)
    LOOP
        EXECUTE format('DROP TRIGGER IF EXISTS notify_change_insert ON %s', t.rel);
        EXECUTE format('DROP TRIGGER IF EXISTS notify_change_update ON %s', t.rel);
        EXECUTE format('DROP TRIGGER IF EXISTS notify_change_delete ON %s', t.rel);
        EXECUTE format('DROP TRIGGER IF EXISTS notify_change_truncate ON %s', t.rel);
        EXECUTE format('CREATE TRIGGER notify_change_insert AFTER INSERT ON %s '
                       'REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT '
                       'EXECUTE FUNCTION public.notify_change()', t.rel);
        EXECUTE format('CREATE TRIGGER notify_change_update AFTER UPDATE ON %s '
                       'REFERENCING NEW TABLE AS new_rows OLD TABLE AS old_rows '
                       'FOR EACH STATEMENT EXECUTE FUNCTION public.notify_change()', t.rel);
        EXECUTE format('CREATE TRIGGER notify_change_delete AFTER DELETE ON %s '
                       'REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT '
                       'EXECUTE FUNCTION public.notify_change()', t.rel);
        EXECUTE format('CREATE TRIGGER notify_change_truncate AFTER TRUNCATE ON %s '
                       'FOR EACH STATEMENT EXECUTE FUNCTION public.notify_change()', t.rel);
    END LOOP;
END
$$;
