-- A plant of many years, generated on the server by set-based statements. Run by
-- scripts/generate-plant as the superuser, after the schema and the demo plant, with the
-- psql variable "years" (a fraction of a year is allowed). Everything it adds is new rows of
-- its own items, workers and customers, so the demo plant's quantities stay as they were.
--
-- Per year: 2,000 customer requests of 5 lines, each line's work records (7 per operation of
-- its three-step process), the raw material received month by month and issued to the
-- lines, finished goods received and shipped, a monthly transfer between the raw-material
-- warehouses. Lines older than 90 days are done (received) or shipped; newer ones are in
-- every state 0..5. The catalogue (about 20,000 items with their processes) is made once,
-- smaller for a fraction of a year.

\set ON_ERROR_STOP 1
SET synchronous_commit = off;
SET client_min_messages = warning;
BEGIN;

CREATE TEMP TABLE p ON COMMIT DROP AS
SELECT y AS years,
       greatest(7, round(365 * y))::int                                   AS span_days,
       greatest(5, round(200 * least(y, 1)))::int                         AS n_raw,
       20                                                                  AS n_paint,
       greatest(20, round(19800 * least(y, 1)))::int                      AS n_products,
       greatest(8, round(100 * least(y, 1)))::int                         AS n_workers,
       greatest(10, round(200 * least(y, 1)))::int                        AS n_customers,
       greatest(6, round(2000 * y))::int                                  AS n_docs,
       (SELECT id FROM cmn_department.department WHERE s_caption = 'Склад сырья')    AS raw_stock,
       (SELECT id FROM cmn_department.department WHERE s_caption = 'Склад сырья №2') AS yard_stock,
       (SELECT id FROM cmn_department.department
         WHERE s_caption = 'Склад готовой продукции')                       AS goods_stock,
       (SELECT id FROM cmn_department.department
         WHERE s_caption = 'Производственный цех')                          AS shop
  FROM (SELECT (:'years')::numeric AS y) v;

DO $$ BEGIN
    IF (SELECT years FROM p) <= 0 THEN RAISE EXCEPTION 'years must be above 0'; END IF;
    IF (SELECT raw_stock FROM p) IS NULL THEN
        RAISE EXCEPTION 'the demo plant is not loaded';
    END IF;
    IF EXISTS (SELECT 1 FROM cmn_inventory_items.inventory_items WHERE marka = 'Изделие 00001') THEN
        RAISE EXCEPTION 'this database already holds a generated plant';
    END IF;
END $$;

------------------------------------------------------------------- catalogue

INSERT INTO cmn_contractor.jur_person(s_caption, s_full_caption, s_ogrn, s_inn)
SELECT 'Заказчик ' || lpad(n::text, 3, '0'), 'ООО «Заказчик ' || n || '»',
       (1027700000000 + n)::text, (7700000000 + n)::text
  FROM p, generate_series(1, p.n_customers) n;

INSERT INTO cmn_contractor.person(s_caption, s_second_name, s_first_name, s_third_name,
                                  id_staffpos, id_department, id_role, s_code, b_employee)
SELECT 'Работник ' || lpad(n::text, 3, '0') || ' А. А.', 'Работник ' || lpad(n::text, 3, '0'),
       'Алексей', 'Андреевич',
       (SELECT id FROM hrms_staffpos.staffpos WHERE s_caption = 'Слесарь'), p.shop,
       (SELECT id FROM adm_role.roles WHERE s_name = 'worker'), (2000 + n)::text, true
  FROM p, generate_series(1, p.n_workers) n;
CREATE TEMP TABLE worker ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY id) - 1 AS n, id
  FROM cmn_contractor.person WHERE s_second_name LIKE 'Работник %';

-- Raw material (kg) and powder paints.
INSERT INTO cmn_inventory_items.inventory_items
       (marka, id_type, id_nom, id_msm, massa, massa_kg, width, thick, ral, ral_cons, cost_price)
SELECT 'Прокат ' || lpad(n::text, 3, '0'), 0,
       (SELECT id FROM cmn_inventory_items.nomenclature WHERE s_caption = 'Металлопрокат'),
       (SELECT id FROM cmn_msm.msm WHERE s_identification = 'кг'), 0, 1, 0, 1 + n % 10, false,
       0, 80 + n % 50
  FROM p, generate_series(1, p.n_raw) n;
INSERT INTO cmn_inventory_items.inventory_items(marka, id_type, id_nom, id_msm, cost_price)
SELECT 'RAL ' || (5000 + n) || ' Порошок', 3, 7,
       (SELECT id FROM cmn_msm.msm WHERE s_identification = 'кг'), 600 + n * 5
  FROM p, generate_series(1, p.n_paint) n;

-- Products: every third one unpainted; massa is the material a piece takes.
INSERT INTO cmn_inventory_items.inventory_items
       (marka, id_type, id_nom, id_msm, massa, massa_kg, width, thick, ral, ral_cons, cost_price)
SELECT 'Изделие ' || lpad(n::text, 5, '0'), 1,
       (SELECT id FROM cmn_inventory_items.nomenclature WHERE s_caption = 'Готовые изделия'),
       (SELECT id FROM cmn_msm.msm WHERE s_identification = 'шт'), 0.5 + (n % 20) / 10.0,
       0.5 + (n % 20) / 10.0, 100 + n % 900, 1 + n % 10, n % 3 <> 0,
       CASE WHEN n % 3 <> 0 THEN 0.02 + (n % 5) / 100.0 ELSE 0 END, 0
  FROM p, generate_series(1, p.n_products) n;

CREATE TEMP TABLE raw ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY id) - 1 AS n, id, cost_price AS price
  FROM cmn_inventory_items.inventory_items WHERE marka LIKE 'Прокат %';
CREATE TEMP TABLE paint ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY id) - 1 AS n, id, cost_price AS price
  FROM cmn_inventory_items.inventory_items WHERE marka LIKE 'RAL % Порошок';
CREATE TEMP TABLE product ON COMMIT DROP AS
SELECT ii.n, ii.id, ii.massa, ii.ral_cons, ii.ral, r.id AS id_gds, r.price AS gds_unit_price
  FROM (SELECT row_number() OVER (ORDER BY id) - 1 AS n, id, massa, ral_cons, ral
          FROM cmn_inventory_items.inventory_items WHERE marka LIKE 'Изделие %') ii
  JOIN raw r ON r.n = ii.n % (SELECT n_raw FROM p);
CREATE UNIQUE INDEX ON product (n);

INSERT INTO mnf_proc_tech.proc_tech(s_caption, id_inventory_items, id_gds)
SELECT 'ТП Изделие ' || lpad((n + 1)::text, 5, '0'), id, id_gds FROM product;
ALTER TABLE product ADD COLUMN proc numeric;
UPDATE product pr SET proc = pt.id FROM mnf_proc_tech.proc_tech pt
 WHERE pt.id_inventory_items = pr.id;

-- Three steps: cutting, drilling or welding, then painting or turning (the finished product).
INSERT INTO mnf_operation.operation(id_proc_tech, id_type, id_state, price, id_inventory_items,
                                    orderby)
SELECT pr.proc, ot.id, CASE WHEN s.k = 3 THEN 0 ELSE 1 END, 2 + (pr.n % 7) + s.k, pr.id, s.k
  FROM product pr
 CROSS JOIN generate_series(1, 3) AS s(k)
  JOIN mnf_operation.operation_type ot ON ot.s_caption =
       CASE s.k WHEN 1 THEN 'РЕЗКА'
                WHEN 2 THEN CASE WHEN pr.n % 2 = 0 THEN 'СВЕРЛЕНИЕ' ELSE 'СВАРКА' END
                ELSE CASE WHEN pr.ral THEN 'ПОКРАСКА' ELSE 'ТОКАРНАЯ ОБРАБОТКА' END END;
CREATE TEMP TABLE op ON COMMIT DROP AS
SELECT pr.n AS product_n, o.id, o.orderby, o.price FROM product pr
  JOIN mnf_operation.operation o ON o.id_proc_tech = pr.proc;
CREATE INDEX ON op (product_n);

------------------------------------------------------------------- calendar

-- Working days of the generated span, numbered; work lands only on them.
CREATE TEMP TABLE wd ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY d) - 1 AS idx, d::date AS day
  FROM p, generate_series(current_date - p.span_days, current_date - 1, interval '1 day') d
 WHERE extract(isodow FROM d) < 6;
CREATE UNIQUE INDEX ON wd (idx);
CREATE TEMP TABLE lastwd ON COMMIT DROP AS SELECT max(idx) AS idx FROM wd;

-------------------------------------------------------------------- requests

CREATE TEMP TABLE doc ON COMMIT DROP AS
SELECT k, (current_date - p.span_days + (k * p.span_days) / p.n_docs)::date AS day,
       (SELECT id FROM cmn_contractor.jur_person
         WHERE s_caption = 'Заказчик ' || lpad((1 + k % p.n_customers)::text, 3, '0'))
           AS customer,
       (SELECT u.id_person FROM adm_user.users u
         WHERE u.s_name = (ARRAY['zulmira', 'kestova', 'brandik'])[1 + k % 3]) AS clerk
  FROM p, generate_series(0, p.n_docs - 1) k;
-- The first working day from the request's date on.
ALTER TABLE doc ADD COLUMN idx bigint, ADD COLUMN id integer;
UPDATE doc SET idx = coalesce((SELECT min(idx) FROM wd WHERE wd.day >= doc.day),
                              (SELECT idx FROM lastwd));

INSERT INTO mnf_app.app_doc(d_date, id_jur_person, id_person, d_mnf, d_out)
SELECT day + time '09:00', customer, clerk, day + 7, day + 14 FROM doc ORDER BY k;
UPDATE doc SET id = a.id FROM (SELECT id, row_number() OVER (ORDER BY id) - 1 AS k
                                 FROM mnf_app.app_doc
                                WHERE id > (SELECT max(id) FROM mnf_app.app_doc)
                                           - (SELECT count(*) FROM doc)) a
 WHERE a.k = doc.k;

-- Five lines a request. q pieces a work record, 7 records an operation.
CREATE TEMP TABLE line ON COMMIT DROP AS
SELECT li, d.k AS doc_k, d.id AS id_app_doc, d.idx AS doc_idx, d.day AS doc_day,
       pr.n AS product_n, pr.id AS id_ii, pr.id_gds, pr.gds_unit_price,
       CASE WHEN pr.ral THEN (SELECT id FROM paint WHERE paint.n = li % 20) ELSE 0 END AS id_ral,
       pr.massa, pr.ral_cons, 1 + li % 10 AS q, 7 * (1 + li % 10) AS cnt,
       CASE WHEN d.day >= current_date - 90 THEN li % 6
            WHEN li % 10 = 0 THEN 3 ELSE 5 END AS state,
       (d.day < current_date - 90 OR (li / 6) % 2 = 0) AS received
  FROM doc d CROSS JOIN generate_series(0, 4) l
 CROSS JOIN LATERAL (SELECT d.k * 5 + l AS li) x
  JOIN product pr ON pr.n = (x.li * 7919) % (SELECT n_products FROM p);
-- Done lines of state 4 and 5 are always received; done ones of state 3 now and then not yet.
UPDATE line SET received = (state >= 4 OR (state = 3 AND received));
ALTER TABLE line ADD COLUMN id integer, ADD COLUMN paint_price numeric;
UPDATE line SET paint_price = (SELECT price FROM paint WHERE id = line.id_ral);

INSERT INTO mnf_app.app_spec(id_app_doc, id_ii, cnt, id_ral, id_gds, price, cost_price,
                             master_id, state, accept, gds_price)
SELECT id_app_doc, id_ii, cnt, id_ral, id_gds, 100 + product_n % 400, 0, 0, state, state > 0,
       round(massa * gds_unit_price + ral_cons * coalesce(paint_price, 0), 4)
  FROM line ORDER BY li;
UPDATE line SET id = a.id FROM (SELECT id, row_number() OVER (ORDER BY id) - 1 AS li
                                  FROM mnf_app.app_spec
                                 WHERE id > (SELECT max(id) FROM mnf_app.app_spec)
                                            - (SELECT count(*) FROM line)) a
 WHERE a.li = line.li;
CREATE UNIQUE INDEX ON line (id);

-- Some waiting lines lack bought-in material: a purchase request of their own.
WITH r AS (
    INSERT INTO stk_purchase.purchase_doc(d_date, id_person, id_app_doc, id_app_spec)
    SELECT doc_day + time '10:00',
           (SELECT id_person FROM adm_user.users WHERE s_name = 'sklad'), id_app_doc, id
      FROM line WHERE state = 0 AND li % 4 = 0
    RETURNING id, id_app_spec)
INSERT INTO stk_purchase.purchase_spec(id_purchase_doc, id_gds, id_item, cnt, cnt_need)
SELECT r.id, l.id_gds, l.id_ii, l.massa * l.cnt, l.massa * l.cnt
  FROM r JOIN line l ON l.id = r.id_app_spec;

---------------------------------------------------------------- issue lines

-- Material and paint of every line taken into work: reserved (not accepted, no warehouse)
-- in state 1, issued from the raw-material warehouse from state 2 on.
CREATE TEMP TABLE issue ON COMMIT DROP AS
SELECT l.id AS line_id, l.id_app_doc, m.id_gds, m.qty, m.price, l.state,
       (SELECT day FROM wd WHERE idx = least(l.doc_idx + 1, (SELECT idx FROM lastwd)))
           + time '08:00' AS at
  FROM line l
 CROSS JOIN LATERAL (VALUES (l.id_gds, round(l.massa * l.cnt, 4), l.gds_unit_price),
                            (l.id_ral, round(l.ral_cons * l.cnt, 4), l.paint_price)) m(id_gds, qty, price)
 WHERE l.state >= 1 AND m.id_gds <> 0;

INSERT INTO stk_stocks.spec_out(id_gds, id_stock_out, id_stock, cnt_gds, price, d_datetime,
                                accept, id_app_doc, id_app_spec)
SELECT i.id_gds, 0, CASE WHEN i.state >= 2 THEN p.raw_stock ELSE 0 END, i.qty, i.price, i.at,
       i.state >= 2, i.id_app_doc, i.line_id
  FROM issue i, p;

INSERT INTO mnf_proc_tech.tp_operation(app_spec_id, tp_id, operation_id, cnt, done, orderby)
SELECT l.id, pr.proc, o.id, l.cnt, 0, o.orderby
  FROM line l JOIN product pr ON pr.n = l.product_n JOIN op o ON o.product_n = l.product_n
 WHERE l.state >= 2;

---------------------------------------------------------------- work records

-- Done lines: 7 records for each operation. In production: the first operation done, the
-- second partly (0..6 records), the third not started. Record j of a line falls on the j-th
-- working day after its request; lines too young for that have their records squeezed into
-- the working days they had. Workers take the lines in turn and rotate over the four shifts
-- week by week.
CREATE TEMP TABLE rec ON COMMIT DROP AS
SELECT l.id AS line_id, l.id_app_doc, l.id_ii, l.id_gds, o.id AS o_id, o.price AS cena, l.q,
       w.day, w.idx AS day_idx, wk.id AS w_id,
       1 + ((wk.n + extract(week FROM w.day)::int) % 4) AS shift,
       CASE WHEN l.received THEN 'ok' ELSE 'no' END AS ok
  FROM line l
  JOIN op o ON o.product_n = l.product_n
 CROSS JOIN generate_series(0, 6) r
 CROSS JOIN LATERAL (SELECT (o.orderby - 1) * 7 + r AS j) jj
  JOIN wd w ON w.idx = least(l.doc_idx + 1 + jj.j * least(21, greatest(0, (SELECT idx FROM lastwd)
                                                                       - l.doc_idx - 1)) / 21,
                            (SELECT idx FROM lastwd))
  JOIN worker wk ON wk.n = (l.li * 3 + jj.j) % (SELECT n_workers FROM p)
 WHERE l.state >= 3
    OR (l.state = 2 AND (o.orderby = 1 OR (o.orderby = 2 AND r < l.li % 7)));

INSERT INTO accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, "time",
                               vvod, ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use,
                               id_cons_use)
SELECT w_id, id_ii, o_id, cena, q, 0, day, shift, 0, 1, day + time '18:00', ok, 0, id_app_doc,
       line_id, 0, id_gds, 0
  FROM rec ORDER BY day, line_id, o_id;

UPDATE mnf_proc_tech.tp_operation t SET done = s.done
  FROM (SELECT line_id, o_id, sum(q) AS done FROM rec GROUP BY 1, 2) s
 WHERE t.app_spec_id = s.line_id AND t.operation_id = s.o_id;
UPDATE mnf_app.app_spec a SET done = a.cnt
  FROM line l WHERE l.id = a.id AND l.state >= 3;
UPDATE mnf_app.app_spec a
   SET done = (SELECT t.done FROM mnf_proc_tech.tp_operation t
                WHERE t.app_spec_id = a.id AND t.cnt > t.done ORDER BY t.orderby, t.id LIMIT 1)
  FROM line l WHERE l.id = a.id AND l.state = 2;

-- One timesheet row per worker, shift, month and year; each day's cell the hours recorded.
INSERT INTO accounts_dep.h_tabel(w_id, smena, month, year,
    d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12, d13, d14, d15, d16, d17, d18, d19, d20,
    d21, d22, d23, d24, d25, d26, d27, d28, d29, d30, d31)
SELECT w_id, shift, extract(month FROM day), extract(year FROM day),
    sum(1) FILTER (WHERE extract(day FROM day) = 1),  sum(1) FILTER (WHERE extract(day FROM day) = 2),
    sum(1) FILTER (WHERE extract(day FROM day) = 3),  sum(1) FILTER (WHERE extract(day FROM day) = 4),
    sum(1) FILTER (WHERE extract(day FROM day) = 5),  sum(1) FILTER (WHERE extract(day FROM day) = 6),
    sum(1) FILTER (WHERE extract(day FROM day) = 7),  sum(1) FILTER (WHERE extract(day FROM day) = 8),
    sum(1) FILTER (WHERE extract(day FROM day) = 9),  sum(1) FILTER (WHERE extract(day FROM day) = 10),
    sum(1) FILTER (WHERE extract(day FROM day) = 11), sum(1) FILTER (WHERE extract(day FROM day) = 12),
    sum(1) FILTER (WHERE extract(day FROM day) = 13), sum(1) FILTER (WHERE extract(day FROM day) = 14),
    sum(1) FILTER (WHERE extract(day FROM day) = 15), sum(1) FILTER (WHERE extract(day FROM day) = 16),
    sum(1) FILTER (WHERE extract(day FROM day) = 17), sum(1) FILTER (WHERE extract(day FROM day) = 18),
    sum(1) FILTER (WHERE extract(day FROM day) = 19), sum(1) FILTER (WHERE extract(day FROM day) = 20),
    sum(1) FILTER (WHERE extract(day FROM day) = 21), sum(1) FILTER (WHERE extract(day FROM day) = 22),
    sum(1) FILTER (WHERE extract(day FROM day) = 23), sum(1) FILTER (WHERE extract(day FROM day) = 24),
    sum(1) FILTER (WHERE extract(day FROM day) = 25), sum(1) FILTER (WHERE extract(day FROM day) = 26),
    sum(1) FILTER (WHERE extract(day FROM day) = 27), sum(1) FILTER (WHERE extract(day FROM day) = 28),
    sum(1) FILTER (WHERE extract(day FROM day) = 29), sum(1) FILTER (WHERE extract(day FROM day) = 30),
    sum(1) FILTER (WHERE extract(day FROM day) = 31)
  FROM rec GROUP BY 1, 2, 3, 4;

------------------------------------------------------ finished-goods receipts

-- Received lines go into the finished-goods warehouse the day after their last record,
-- one receipt order from the shop a day.
CREATE TEMP TABLE recv ON COMMIT DROP AS
SELECT l.id AS line_id, l.id_ii, l.id_ral, l.cnt, l.li, r.last_idx,
       (SELECT day FROM wd WHERE idx = r.last_idx) + time '17:00' AS at, r.job
  FROM line l
  JOIN (SELECT line_id, max(day_idx) AS last_idx, sum(cena * q) AS job FROM rec GROUP BY 1) r
    ON r.line_id = l.id
 WHERE l.received;
CREATE TEMP TABLE recv_doc ON COMMIT DROP AS
SELECT DISTINCT at::date AS day FROM recv;
ALTER TABLE recv_doc ADD COLUMN id integer;
UPDATE recv_doc SET id = nextval('stk_stocks.stocks_id_seq');
INSERT INTO stk_stocks.stock_in(id, date_in, d_datetime, id_accomp_doc, id_jur_pers, id_department)
SELECT id, day, day, '0', p.shop, p.goods_stock FROM recv_doc, p;

UPDATE mnf_app.app_spec a
   SET accept_stock = 2, id_stock_in = d.id, job_price = r.job
  FROM recv r JOIN recv_doc d ON d.day = r.at::date
 WHERE a.id = r.line_id;
INSERT INTO stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, price, d_datetime, id_app_spec,
                               accept)
SELECT a.id_ii, a.id_stock_in, 4, a.done, a.job_price + a.gds_price, r.at::date, a.id, true
  FROM recv r JOIN mnf_app.app_spec a ON a.id = r.line_id;

---------------------------------------------------------------------- shipping

-- Lines on a shipment (state 4, reserve held) or shipped (state 5), one shipment request
-- per customer request, a few working days after the receipt.
CREATE TEMP TABLE ship ON COMMIT DROP AS
SELECT r.line_id, r.id_ii, r.id_ral, r.cnt, l.id_app_doc, l.doc_k, l.state, l.li,
       greatest((SELECT day FROM wd WHERE idx = least(r.last_idx + 3, (SELECT idx FROM lastwd)))
                    + time '12:00', r.at + interval '1 hour') AS at
  FROM recv r JOIN line l ON l.id = r.line_id
 WHERE l.state IN (4, 5);
CREATE TEMP TABLE ship_doc ON COMMIT DROP AS
SELECT s.id_app_doc, min(s.at) AS at, d.customer, d.clerk
  FROM ship s JOIN doc d ON d.id = s.id_app_doc GROUP BY 1, 3, 4;
ALTER TABLE ship_doc ADD COLUMN id integer;
UPDATE ship_doc SET id = nextval('stk_stocks.stock_out_id_seq');
INSERT INTO stk_stocks.stock_out(id, date_out, d_datetime, id_accomp_doc, id_jur_pers, id_person)
SELECT id, at::date, at, '0', customer, clerk FROM ship_doc;

INSERT INTO stk_stocks.spec_out(id_gds, id_stock_out, id_stock, cnt_gds, price, d_datetime,
                                accept, id_app_doc, id_app_spec, so_state)
SELECT s.id_ii, d.id, d.customer, s.cnt, a.price, s.at, s.state = 5 OR s.li % 2 = 0,
       s.id_app_doc, s.line_id, CASE WHEN s.state = 5 THEN 1 ELSE 0 END
  FROM ship s JOIN ship_doc d ON d.id_app_doc = s.id_app_doc
  JOIN mnf_app.app_spec a ON a.id = s.line_id;
UPDATE mnf_app.app_spec a SET shipped = s.cnt FROM ship s WHERE a.id = s.line_id;

------------------------------------------------- stock rows and the movement log

-- Every change of stock as it happened: raw material received on the first of each month
-- (a tenth more than the month's lines take, reserved ones included), issued to the lines,
-- five units of each item moved to the yard every month; finished goods received and
-- shipped.
CREATE TEMP TABLE need ON COMMIT DROP AS
SELECT id_gds, date_trunc('month', at) AS month, sum(qty) AS qty
  FROM issue GROUP BY 1, 2;

CREATE TEMP TABLE ev (id_stock numeric, id_ii numeric, id_ral numeric, d_date timestamp,
                      cnt numeric) ON COMMIT DROP;
INSERT INTO ev SELECT p.raw_stock, n.id_gds, 0, n.month, ceil(n.qty * 1.1) + 10 FROM need n, p;
INSERT INTO ev SELECT p.raw_stock, n.id_gds, 0, n.month + time '12:00', -5 FROM need n, p;
INSERT INTO ev SELECT p.yard_stock, n.id_gds, 0, n.month + time '12:00', 5 FROM need n, p;
INSERT INTO ev SELECT p.raw_stock, i.id_gds, 0, i.at, -i.qty FROM issue i, p WHERE i.state >= 2;
INSERT INTO ev SELECT p.goods_stock, r.id_ii, r.id_ral, r.at, r.cnt FROM recv r, p;
INSERT INTO ev SELECT p.goods_stock, s.id_ii, s.id_ral, s.at, -s.cnt FROM ship s, p
 WHERE s.state = 5;

-- The month's supplier deliveries, ordered on a purchase request that is now in stock.
CREATE TEMP TABLE delivery ON COMMIT DROP AS
SELECT DISTINCT month FROM need;
ALTER TABLE delivery ADD COLUMN id integer, ADD COLUMN request integer;
UPDATE delivery SET id = nextval('stk_stocks.stocks_id_seq'),
                    request = nextval('stk_purchase.purchase_doc_id_seq');
INSERT INTO stk_purchase.purchase_doc(id, d_date, d_in, id_jur_person, id_person)
SELECT d.request, d.month - interval '10 days', d.month::date,
       (SELECT id FROM cmn_contractor.jur_person WHERE s_caption = 'Металлсервис'),
       (SELECT id_person FROM adm_user.users WHERE s_name = 'sklad')
  FROM delivery d;
INSERT INTO stk_stocks.stock_in(id, date_in, d_datetime, id_accomp_doc, id_jur_pers, id_department)
SELECT d.id, d.month::date, d.month::date, 'ТН-' || d.id,
       (SELECT id FROM cmn_contractor.jur_person WHERE s_caption = 'Металлсервис'), p.raw_stock
  FROM delivery d, p;
WITH ps AS (
    INSERT INTO stk_purchase.purchase_spec(id_purchase_doc, id_gds, cnt, cnt_need, gds_price,
                                           state, accept)
    SELECT d.request, n.id_gds, ceil(n.qty * 1.1) + 10, ceil(n.qty * 1.1) + 10,
           coalesce(r.price, pa.price), 2, true
      FROM need n JOIN delivery d ON d.month = n.month
      LEFT JOIN raw r ON r.id = n.id_gds LEFT JOIN paint pa ON pa.id = n.id_gds
    RETURNING id, id_purchase_doc, id_gds, cnt, gds_price)
INSERT INTO stk_stocks.spec_in(id_stock_in, id_gds, id_msm, cnt_gds, price, nds, d_datetime,
                               accept, id_purchase_spec)
SELECT d.id, ps.id_gds, (SELECT id FROM cmn_msm.msm WHERE s_identification = 'кг'), ps.cnt,
       ps.gds_price, round(ps.cnt * ps.gds_price * 0.2, 2), d.month::date, true, ps.id
  FROM ps JOIN delivery d ON d.request = ps.id_purchase_doc;

-- The log is written here directly, as the superuser: the trigger logs each new row once at
-- "now" with its final count, while the plant's history needs each movement on its own
-- date. Those entries give way to the history, which adds up to the same rows. The client
-- never writes the log.
CREATE TEMP TABLE log_before ON COMMIT DROP AS
SELECT coalesce(max(id), 0) AS id FROM stk_stocks.stk_move;

INSERT INTO stk_stocks.stock(id_stock, id_ii, id_ral, count, reserve, price)
SELECT e.id_stock, e.id_ii, e.id_ral, sum(e.cnt), 0, coalesce(r.price, pa.price, 0)
  FROM ev e LEFT JOIN raw r ON r.id = e.id_ii LEFT JOIN paint pa ON pa.id = e.id_ii
 GROUP BY e.id_stock, e.id_ii, e.id_ral, r.price, pa.price;

DELETE FROM stk_stocks.stk_move WHERE id > (SELECT id FROM log_before);
INSERT INTO stk_stocks.stk_move(id_stock, id_ii, d_date, cnt, all_cnt, s_user)
SELECT id_stock, id_ii, d_date, cnt,
       sum(cnt) OVER (PARTITION BY id_stock, id_ii, id_ral ORDER BY d_date, cnt DESC
                      ROWS UNBOUNDED PRECEDING),
       'sklad'
  FROM ev ORDER BY d_date, cnt DESC;

-- Reserves: the raw material of reserved lines, the finished goods of lines on a shipment.
UPDATE stk_stocks.stock s SET reserve = x.qty
  FROM (SELECT id_gds, sum(qty) AS qty FROM issue WHERE state = 1 GROUP BY 1) x, p
 WHERE s.id_stock = p.raw_stock AND s.id_ii = x.id_gds;
INSERT INTO stk_stocks.spec_out_stock(id_spec_out, id_stock_row, cnt)
SELECT so.id, st.id, so.cnt_gds
  FROM stk_stocks.spec_out so
  JOIN mnf_app.app_spec a ON a.id = so.id_app_spec AND a.state = 1
  JOIN stk_stocks.stock st ON st.id_stock = (SELECT raw_stock FROM p) AND st.id_ii = so.id_gds
                          AND st.id_ral = 0
 WHERE so.id_stock_out = 0 AND so.cnt_gds > 0
   AND NOT EXISTS (SELECT 1 FROM stk_stocks.spec_out_stock r WHERE r.id_spec_out = so.id);
INSERT INTO stk_stocks.spec_out_stock(id_spec_out, id_stock_row, cnt)
SELECT so.id, st.id, so.cnt_gds
  FROM ship s JOIN stk_stocks.spec_out so ON so.id_app_spec = s.line_id AND so.id_stock_out <> 0
  JOIN stk_stocks.stock st ON st.id_stock = (SELECT goods_stock FROM p) AND st.id_ii = s.id_ii
                          AND st.id_ral = s.id_ral
 WHERE s.state = 4;
UPDATE stk_stocks.stock s SET reserve = s.reserve + x.cnt
  FROM (SELECT r.id_stock_row, sum(r.cnt) AS cnt FROM stk_stocks.spec_out_stock r
          JOIN stk_stocks.spec_out so ON so.id = r.id_spec_out
          JOIN ship ON ship.line_id = so.id_app_spec AND ship.state = 4
         GROUP BY 1) x
 WHERE s.id = x.id_stock_row;
-- Finished goods are valued at their line's cost.
UPDATE stk_stocks.stock s SET price = round(a.cost / a.n, 4)
  FROM (SELECT a.id_ii, a.id_ral, sum(a.job_price + a.gds_price) AS cost, sum(a.cnt) AS n
          FROM mnf_app.app_spec a JOIN recv r ON r.line_id = a.id GROUP BY 1, 2) a, p
 WHERE s.id_stock = p.goods_stock AND s.id_ii = a.id_ii AND s.id_ral = a.id_ral;

COMMIT;

ANALYZE;
