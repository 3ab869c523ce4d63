-- Views and routines the client calls by name.

-- Departments that may be parents of a department (the department list joins on
-- it). Every department may, row 0 ("none") included, so top-level departments
-- saved with parent 0 are listed too.
CREATE VIEW cmn_department.v_department AS
SELECT d.id, d.s_caption
  FROM cmn_department.department d;

-- Request lines with their item, unit, colour, needs and free stock; one row per
-- line. Needs are for the whole ordered quantity, as they are reserved and issued.
-- Free stock is count - reserve summed over every warehouse row of the item,
-- 0 when there is none, so the client's comparisons never meet NULL. It is summed
-- per line through the stock index: a few lines then cost the same however large
-- the warehouses grow.
CREATE VIEW mnf_app.v_app_spec AS
SELECT as1.id,
       as1.id_app_doc,
       as1.id_ii,
       as1.cnt,
       as1.cnt                                   AS sum_all,
       as1.done,
       as1.cnt - as1.done                        AS cnt_done,
       as1.shipped,
       as1.state,
       as1.accept,
       as1.accept_stock,
       as1.price,
       as1.cost_price,
       as1.gds_price,
       as1.job_price,
       as1.master_id,
       ii.marka                                  AS ii_s_caption,
       m.s_identification                        AS msm_s_caption,
       gds.id_gds,
       g.id_type                                 AS id_type_gds,
       g.marka                                   AS gds_s_caption,
       ii.massa::t_money                         AS massa_1gds,
       (ii.massa * as1.cnt)::t_money             AS gds_need,
       (ii.massa * as1.cnt)::t_money             AS massa_gds,
       coalesce((SELECT sum(s.count - s.reserve) FROM stk_stocks.stock s
                  WHERE s.id_ii = gds.id_gds), 0)::t_money AS stk_gds,
       as1.id_ral,
       r.marka                                   AS ral_s_caption,
       ii.ral_cons,
       -- a line without a colour needs no paint, whatever the item's consumption
       (CASE WHEN as1.id_ral <> 0 THEN ii.ral_cons * as1.cnt ELSE 0 END)::t_money AS ral_need,
       coalesce((SELECT sum(s.count - s.reserve) FROM stk_stocks.stock s
                  WHERE s.id_ii = as1.id_ral), 0)::t_money AS stk_ral,
       CASE WHEN ad.id_app_doc = 0 THEN NULL ELSE ad.id_app_doc END AS ad_id_app_doc,
       ad.id_app_spec,
       ad.d_date,
       ad.d_mnf,
       ad.d_out,
       ad.id_person,
       ad.id_jur_person,
       CASE WHEN as1.accept THEN 'Да' ELSE 'Нет' END            AS yesno,
       CASE WHEN as1.accept_stock = 2 THEN 'Да' ELSE 'Нет' END  AS yesno_stk
  FROM mnf_app.app_spec as1
  LEFT JOIN mnf_app.app_doc ad ON ad.id = as1.id_app_doc
  LEFT JOIN cmn_inventory_items.inventory_items ii ON ii.id = as1.id_ii
  LEFT JOIN cmn_msm.msm m ON m.id = ii.id_msm
  -- the line's own material; older lines without one take their process's
  CROSS JOIN LATERAL (
        SELECT coalesce(nullif(as1.id_gds, 0),
                        (SELECT pt.id_gds FROM mnf_proc_tech.proc_tech pt
                          WHERE pt.id_inventory_items = as1.id_ii
                          ORDER BY pt.id LIMIT 1),
                        0)::t_id AS id_gds) gds
  LEFT JOIN cmn_inventory_items.inventory_items g ON g.id = gds.id_gds
  LEFT JOIN cmn_inventory_items.inventory_items r ON r.id = as1.id_ral;

-- The requests-in-production window reads the same columns for every line there is, its
-- first lines at once: each line's free stock is looked up through the stock index (summing
-- every warehouse row first held back the first line until all were summed).
CREATE VIEW mnf_app.v_app_spec55 AS
SELECT v.id, v.id_app_doc, v.id_ii, v.cnt, v.sum_all, v.done, v.cnt_done, v.shipped,
       v.state, v.accept, v.accept_stock, v.price, v.cost_price, v.gds_price, v.job_price,
       v.master_id, v.ii_s_caption, v.msm_s_caption, v.id_gds, v.id_type_gds,
       v.gds_s_caption, v.massa_1gds, v.gds_need, v.massa_gds, v.stk_gds,
       v.id_ral, v.ral_s_caption, v.ral_cons, v.ral_need, v.stk_ral,
       v.ad_id_app_doc, v.id_app_spec, v.d_date, v.d_mnf, v.d_out, v.id_person,
       v.id_jur_person, v.yesno, v.yesno_stk
  FROM mnf_app.v_app_spec v;

-- Empties every table of one schema in a single statement, so references between
-- the schema's own tables do not get in the way. Runs with the caller's rights:
-- a clerk can empty only the working-data schemas, where it has TRUNCATE.
CREATE FUNCTION truncate_tables(p_schema text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_tables text;
BEGIN
    IF p_schema IS NULL OR p_schema = 'information_schema' OR p_schema LIKE 'pg\_%' THEN
        RAISE EXCEPTION 'Схему "%" очищать нельзя', p_schema;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_namespace WHERE nspname = p_schema) THEN
        RAISE EXCEPTION 'Схема "%" не найдена', p_schema;
    END IF;
    SELECT string_agg(format('%I.%I', schemaname, tablename), ', ')
      INTO v_tables
      FROM pg_tables
     WHERE schemaname = p_schema;
    IF v_tables IS NOT NULL THEN
        EXECUTE 'TRUNCATE TABLE ' || v_tables;
    END IF;
END
$$;

-- Splits a request line: a new line of the same request, drawn up (state 0) and
-- not taken into work. Its cost price is the item's current one. Returns its id.
CREATE FUNCTION mnf_app.ins_app_spec(p_id_ii numeric, p_cnt numeric, p_id_app_doc numeric,
                                     p_id_ral numeric, p_id_gds numeric, p_price numeric)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    v_id integer;
BEGIN
    IF p_cnt IS NULL OR p_cnt <= 0 THEN
        RAISE EXCEPTION 'Количество новой строки должно быть больше нуля (%)', p_cnt;
    END IF;
    INSERT INTO mnf_app.app_spec(id_ii, cnt, id_app_doc, id_ral, id_gds, price, cost_price,
                                 state, accept)
    VALUES (p_id_ii, p_cnt, p_id_app_doc, coalesce(p_id_ral, 0), coalesce(p_id_gds, 0),
            coalesce(p_price, 0),
            coalesce((SELECT ii.cost_price FROM cmn_inventory_items.inventory_items ii
                       WHERE ii.id = p_id_ii), 0),
            0, false)
    RETURNING id INTO v_id;
    RETURN v_id;
END
$$;

-- Sets a worker's timesheet cell of one date and shift to the hours of all their
-- work records of that date and shift, creating the month's row when missing.
-- The row is made sure of first and locked, and only then are the hours summed: a
-- workstation that waited for it sees the other's records committed, so two at once
-- neither make two rows nor leave one's hours out.
CREATE FUNCTION accounts_dep.set_tabel_day(p_w_id integer, p_smena integer, p_date date)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_hours integer;
    v_day   text := 'd' || extract(day FROM p_date)::int;
    v_month integer := extract(month FROM p_date)::int;
    v_year  integer := extract(year FROM p_date)::int;
BEGIN
    INSERT INTO accounts_dep.h_tabel(w_id, smena, month, year)
    VALUES (p_w_id, p_smena, v_month, v_year)
    ON CONFLICT (w_id, smena, month, year) DO NOTHING;
    PERFORM 1 FROM accounts_dep.h_tabel
      WHERE w_id = p_w_id AND smena = p_smena AND month = v_month AND year = v_year
      FOR UPDATE;
    SELECT coalesce(sum(s."time"), 0) INTO v_hours
      FROM accounts_dep.smena s
     WHERE s.w_id = p_w_id AND s.smena = p_smena AND s.data = p_date;
    EXECUTE format('UPDATE accounts_dep.h_tabel SET %I = $1'
                   ' WHERE w_id = $2 AND smena = $3 AND month = $4 AND year = $5', v_day)
      USING v_hours, p_w_id, p_smena, v_month, v_year;
END
$$;

-- Divides a work record among its brigade: the record's worker and the distinct
-- other persons listed for it in accounts_dep.person_temp, n people in all.
--   * Good pieces (kol_vo - brak) and defects (brak) are shared separately: each
--     member gets trunc(good / n) good pieces and trunc(brak / n) defects; the main
--     worker keeps the rest. The records' pieces, defects and pay
--     ((kol_vo - brak) * cena, same rate for all) add up to the original exactly.
--   * Every member gets a work record of their own, a copy of the main one with
--     their share, and the same hours: the brigade worked the shift together.
--   * Every member's timesheet cell of that date and shift is set to the hours of
--     their records, as for a record entered by hand.
--   * What the record used from stock is shared by pieces the same way (to 4 places,
--     the main record keeping the rest), so deleting any one of the records gives
--     back its part and no more.
-- The brigade list of the record is emptied, so a second call divides nothing.
-- Returns the number of members that got a record.
CREATE FUNCTION accounts_dep.divide_between_person(p_id_smena numeric) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    r         accounts_dep.smena%ROWTYPE;
    v_members integer[];
    v_member  integer;
    v_n       integer;
    v_good    numeric;
    v_good_sh numeric;
    v_brak_sh integer;
    v_record  integer;
    v_records integer[] := '{}';
    u         accounts_dep.smena_use%ROWTYPE;
    v_part    numeric;
    v_left    numeric;
BEGIN
    SELECT * INTO r FROM accounts_dep.smena WHERE id = p_id_smena::integer FOR UPDATE;

    SELECT array_agg(DISTINCT pt.id_person ORDER BY pt.id_person)
      INTO v_members
      FROM accounts_dep.person_temp pt
     WHERE pt.id_smena = p_id_smena::integer
       AND pt.id_person IS NOT NULL
       AND pt.id_person IS DISTINCT FROM r.w_id;
    DELETE FROM accounts_dep.person_temp WHERE id_smena = p_id_smena::integer;

    IF r.id IS NULL OR v_members IS NULL THEN
        RETURN 0;
    END IF;

    v_n       := array_length(v_members, 1) + 1;
    v_good    := r.kol_vo - r.brak;
    v_good_sh := trunc(v_good / v_n);
    v_brak_sh := r.brak / v_n;

    UPDATE accounts_dep.smena
       SET kol_vo = r.kol_vo - (v_n - 1) * (v_good_sh + v_brak_sh),
           brak   = r.brak - (v_n - 1) * v_brak_sh,
           vvod   = now()
     WHERE id = r.id;

    FOREACH v_member IN ARRAY v_members LOOP
        INSERT INTO accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color,
                                       "time", vvod, ok, prize, id_doc, id_doc_item,
                                       f_gds_qty_use, id_gds_use, id_cons_use,
                                       coef, b_end_oper, i_id_old, m_id)
        VALUES (v_member, r.i_id, r.o_id, r.cena, v_good_sh + v_brak_sh, v_brak_sh, r.data,
                r.smena, r.color, r."time", now(), r.ok, r.prize, r.id_doc, r.id_doc_item,
                r.f_gds_qty_use, r.id_gds_use, r.id_cons_use,
                r.coef, r.b_end_oper, r.i_id_old, r.m_id)
        RETURNING id INTO v_record;
        v_records := v_records || v_record;
        IF r.data IS NOT NULL AND r.smena IS NOT NULL THEN
            PERFORM accounts_dep.set_tabel_day(v_member, r.smena, r.data);
        END IF;
    END LOOP;

    IF r.kol_vo > 0 THEN
        FOR u IN SELECT * FROM accounts_dep.smena_use WHERE id_smena = r.id ORDER BY id LOOP
            v_left := u.cnt;
            FOREACH v_record IN ARRAY v_records LOOP
                v_part := least(v_left, round(u.cnt * (v_good_sh + v_brak_sh) / r.kol_vo, 4));
                CONTINUE WHEN v_part <= 0;
                INSERT INTO accounts_dep.smena_use(id_smena, id_spec_out, id_stock_row, cnt)
                VALUES (v_record, u.id_spec_out, u.id_stock_row, v_part);
                v_left := v_left - v_part;
            END LOOP;
            IF v_left > 0 THEN
                UPDATE accounts_dep.smena_use SET cnt = v_left WHERE id = u.id;
            ELSE
                DELETE FROM accounts_dep.smena_use WHERE id = u.id;
            END IF;
        END LOOP;
    END IF;
    RETURN v_n - 1;
END
$$;

-- Movement log: one row per change of a stock row's count (a new row with a
-- quantity is a receipt, a deleted one an issue of what it held, a row moved to another
-- warehouse or item an issue of its count where it was and a receipt where it is now), so
-- the log of each warehouse and item adds up to what its rows hold. Runs with the
-- owner's rights so that clients can read the log but never write it; s_user is
-- the login that made the change. d_date is the moment of the change itself, not
-- of its transaction's start: the row lock orders changes of one stock row, and
-- the log, read by d_date, must show them in that order with their balances.
CREATE FUNCTION stk_stocks.log_stock_move() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_out numeric := 0;   -- leaves the old row's place
    v_in  numeric := 0;   -- arrives at the new row's place
BEGIN
    IF TG_OP = 'DELETE' THEN
        v_out := coalesce(OLD.count, 0);
    ELSIF TG_OP = 'INSERT' THEN
        v_in := coalesce(NEW.count, 0);
    ELSIF OLD.id_stock IS DISTINCT FROM NEW.id_stock OR OLD.id_ii IS DISTINCT FROM NEW.id_ii THEN
        v_out := coalesce(OLD.count, 0);
        v_in := coalesce(NEW.count, 0);
    ELSE
        v_in := coalesce(NEW.count, 0) - coalesce(OLD.count, 0);
    END IF;

    IF v_out <> 0 THEN
        INSERT INTO stk_stocks.stk_move(id_stock, id_ii, d_date, cnt, all_cnt, s_user)
        VALUES (OLD.id_stock, OLD.id_ii, clock_timestamp(), -v_out, 0, session_user);
    END IF;
    IF v_in <> 0 THEN
        INSERT INTO stk_stocks.stk_move(id_stock, id_ii, d_date, cnt, all_cnt, s_user)
        VALUES (NEW.id_stock, NEW.id_ii, clock_timestamp(), v_in, coalesce(NEW.count, 0),
                session_user);
    END IF;
    RETURN NULL;
END
$$;

CREATE TRIGGER stock_move
AFTER INSERT OR DELETE OR UPDATE OF count, id_stock, id_ii ON stk_stocks.stock
FOR EACH ROW EXECUTE FUNCTION stk_stocks.log_stock_move();

-- A stock row's reserve is the sum of its reservations. Checked when the transaction
-- commits, for each row whose reserve or reservations it touched: an action changes both,
-- one statement after the other, and only the end result must agree. A reservation of a
-- row that is gone is refused the same way.
CREATE FUNCTION stk_stocks.check_reserve_of_row(p_row integer) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_reserve numeric;
    v_held    numeric;
BEGIN
    IF p_row IS NULL THEN
        RETURN;
    END IF;
    SELECT s.reserve INTO v_reserve FROM stk_stocks.stock s WHERE s.id = p_row;
    SELECT coalesce(sum(r.cnt), 0) INTO v_held
      FROM stk_stocks.spec_out_stock r WHERE r.id_stock_row = p_row;
    IF coalesce(v_reserve, 0) <> v_held THEN
        RAISE EXCEPTION 'stock_reserve_is_its_reservations: stock row % reserves %, its '
                        'reservations hold %', p_row, coalesce(v_reserve, 0), v_held
              USING ERRCODE = 'check_violation', SCHEMA = 'stk_stocks', TABLE = 'stock',
                    CONSTRAINT = 'stock_reserve_is_its_reservations';
    END IF;
END
$$;

CREATE FUNCTION stk_stocks.check_reserve() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF TG_TABLE_NAME = 'stock' THEN
        PERFORM stk_stocks.check_reserve_of_row(CASE WHEN TG_OP = 'DELETE' THEN OLD.id
                                                     ELSE NEW.id END);
        IF TG_OP = 'UPDATE' AND OLD.id <> NEW.id THEN
            PERFORM stk_stocks.check_reserve_of_row(OLD.id);
        END IF;
    ELSE
        IF TG_OP <> 'INSERT' THEN
            PERFORM stk_stocks.check_reserve_of_row(OLD.id_stock_row);
        END IF;
        IF TG_OP = 'INSERT' OR (TG_OP = 'UPDATE' AND NEW.id_stock_row <> OLD.id_stock_row) THEN
            PERFORM stk_stocks.check_reserve_of_row(NEW.id_stock_row);
        END IF;
    END IF;
    RETURN NULL;
END
$$;

CREATE CONSTRAINT TRIGGER stock_reserve_is_its_reservations
AFTER INSERT OR DELETE OR UPDATE OF reserve, id ON stk_stocks.stock
DEFERRABLE INITIALLY DEFERRED
FOR EACH ROW EXECUTE FUNCTION stk_stocks.check_reserve();

CREATE CONSTRAINT TRIGGER reservations_are_their_rows_reserve
AFTER INSERT OR DELETE OR UPDATE OF cnt, id_stock_row ON stk_stocks.spec_out_stock
DEFERRABLE INITIALLY DEFERRED
FOR EACH ROW EXECUTE FUNCTION stk_stocks.check_reserve();

-- A process keeps its product item's name, so that the process list, ordered by it, is
-- read from an index and shows its first rows at once (joined, the names of all items
-- had to be sorted first). Set from the item as a process is written; the item's share
-- lock waits for a rename being made meanwhile, so the name kept is the one that stands.
CREATE FUNCTION mnf_proc_tech.keep_item_name() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    NEW.ii_marka := (SELECT ii.marka FROM cmn_inventory_items.inventory_items ii
                      WHERE ii.id = NEW.id_inventory_items FOR SHARE);
    RETURN NEW;
END
$$;

CREATE TRIGGER keep_item_name
BEFORE INSERT OR UPDATE OF id_inventory_items, ii_marka ON mnf_proc_tech.proc_tech
FOR EACH ROW EXECUTE FUNCTION mnf_proc_tech.keep_item_name();

-- A renamed item renames it in its processes.
CREATE FUNCTION cmn_inventory_items.pass_name_to_processes() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    UPDATE mnf_proc_tech.proc_tech SET ii_marka = NEW.marka
     WHERE id_inventory_items = NEW.id;
    RETURN NULL;
END
$$;

CREATE TRIGGER pass_name_to_processes
AFTER UPDATE OF marka ON cmn_inventory_items.inventory_items
FOR EACH ROW WHEN (OLD.marka IS DISTINCT FROM NEW.marka)
EXECUTE FUNCTION cmn_inventory_items.pass_name_to_processes();

-- How old the data of a standby is, for the reports read there: "behind" is false on the
-- primary and on a standby that streams from its primary and has replayed all it received,
-- however long ago the primary last wrote. The state of the wal receiver is shown to
-- superusers only, hence the definer's rights.
CREATE FUNCTION public.standby_data_age(OUT behind boolean, OUT seconds bigint,
                                        OUT replayed text)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT pg_is_in_recovery()
           AND (pg_last_wal_receive_lsn() IS DISTINCT FROM pg_last_wal_replay_lsn()
                OR NOT EXISTS (SELECT 1 FROM pg_stat_wal_receiver WHERE status = 'streaming')),
           coalesce(extract(epoch FROM now() - pg_last_xact_replay_timestamp()), 0)::bigint,
           to_char(pg_last_xact_replay_timestamp(), 'DD.MM.YYYY HH24:MI:SS')
$$;
