-- The shop floor of the demo plant: two lines of posts in production with a week of work
-- records over the shifts, a brigade that divided a record, and the timesheets they make.
-- Only new rows: the posts' tube and paint were issued from the second raw-material
-- warehouse, which held none of them before, so the plant's other stock rows stay as they
-- are.

----------------------------------------------------------- lines in production

INSERT INTO mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out)
SELECT pg_temp.partner('СтройМонтаж'), u.id_person, current_date - 8, current_date + 5
  FROM adm_user.users u WHERE u.s_name = 'brandik';

-- 24 graphite posts of an urgent order and 16 more.
CREATE FUNCTION pg_temp.post_line(p_cnt numeric) RETURNS integer LANGUAGE sql AS $$
    INSERT INTO mnf_app.app_spec(id_app_doc, id_ii, cnt, id_ral, id_gds, price, cost_price,
                                 master_id, accept, state, gds_price)
    VALUES (currval('mnf_app.app_doc_id_seq'), pg_temp.item('Стойка С-40'), p_cnt,
            pg_temp.item('RAL 7024 Графит'), pg_temp.item('Труба профильная 40х20х2'), 640, 0,
            0, true, 2, 1.5 * 180 + 0.06 * 650)
    RETURNING id
$$;

CREATE TEMP TABLE post_lines AS
SELECT pg_temp.post_line(24) AS id, 'urgent'::text AS stage
UNION ALL
SELECT pg_temp.post_line(16), 'next';

-- Tube (1.5 m a post) and paint (0.06 kg a post), issued from the second warehouse.
INSERT INTO stk_stocks.spec_out(id_gds, id_stock_out, cnt_gds, price, accept, id_app_doc,
                                id_app_spec, id_stock)
SELECT v.item, 0, v.per_piece * a.cnt, v.price, true, a.id_app_doc, a.id,
       pg_temp.dep('Склад сырья №2')
  FROM mnf_app.app_spec a JOIN post_lines l ON l.id = a.id
 CROSS JOIN (VALUES (pg_temp.item('Труба профильная 40х20х2'), 1.5, 180),
                    (pg_temp.item('RAL 7024 Графит'), 0.06, 650)) AS v(item, per_piece, price);

INSERT INTO mnf_proc_tech.tp_operation(app_spec_id, tp_id, operation_id, cnt, done, orderby)
SELECT a.id, o.id_proc_tech, o.id, a.cnt, 0, o.orderby
  FROM mnf_app.app_spec a JOIN post_lines l ON l.id = a.id
  JOIN mnf_operation.operation o ON o.id_proc_tech = pg_temp.process('ТП Стойка С-40');

---------------------------------------------------------------- the week's work

-- One worker's record of an operation of a post line, as the work-record window writes it.
CREATE FUNCTION pg_temp.post_work(p_stage text, p_worker text, p_op text, p_pieces numeric,
                                  p_brak integer, p_hours integer, p_day date,
                                  p_shift integer) RETURNS integer LANGUAGE sql AS $$
    INSERT INTO accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color,
                                   "time", vvod, ok, prize, id_doc, id_doc_item,
                                   f_gds_qty_use, id_gds_use, id_cons_use)
    SELECT p.id, a.id_ii, o.id, o.price, p_pieces, p_brak, p_day, p_shift, 0, p_hours, p_day,
           'no', 0, a.id_app_doc, a.id, 0, a.id_gds, 0
      FROM post_lines l
      JOIN mnf_app.app_spec a ON a.id = l.id
      JOIN mnf_operation.operation o ON o.id_proc_tech = pg_temp.process('ТП Стойка С-40')
      JOIN mnf_operation.operation_type t ON t.id = o.id_type AND t.s_caption = p_op
      JOIN cmn_contractor.person p ON p.s_second_name = p_worker
     WHERE l.stage = p_stage
    RETURNING id
$$;

-- Николаев cuts on the first shift, Сидоров welds on the second, Иванов helped with the
-- welding on Friday's overtime, Морозов paints on the second shift.
SELECT pg_temp.post_work('urgent', 'Николаев', 'РЕЗКА',    14, 0, 8, current_date - 6, 1),
       pg_temp.post_work('urgent', 'Николаев', 'РЕЗКА',    10, 0, 6, current_date - 5, 1),
       pg_temp.post_work('urgent', 'Сидоров',  'СВАРКА',    6, 0, 8, current_date - 5, 2),
       pg_temp.post_work('next',   'Николаев', 'РЕЗКА',     8, 0, 8, current_date - 4, 1),
       pg_temp.post_work('urgent', 'Сидоров',  'СВАРКА',   10, 1, 8, current_date - 4, 2),
       pg_temp.post_work('urgent', 'Иванов',   'СВАРКА',    8, 0, 4, current_date - 3, 4),
       pg_temp.post_work('urgent', 'Морозов',  'ПОКРАСКА',  8, 0, 8, current_date - 2, 2),
       pg_temp.post_work('next',   'Николаев', 'РЕЗКА',     5, 0, 6, current_date - 1, 1);

-- Today the second shift painted as a brigade: Морозов recorded it and shared it with
-- Иванов and Сидоров.
INSERT INTO accounts_dep.person_temp(id_smena, id_person)
SELECT r.id, p.id
  FROM (SELECT pg_temp.post_work('urgent', 'Морозов', 'ПОКРАСКА', 6, 0, 8, current_date, 2)
               AS id) r
  JOIN cmn_contractor.person p ON p.s_second_name IN ('Иванов', 'Сидоров');

-- Every worker's timesheet cell of the days and shifts above, then the brigade's division
-- (which writes its members' cells itself).
SELECT accounts_dep.set_tabel_day(d.w_id, d.smena, d.data)
  FROM (SELECT DISTINCT s.w_id, s.smena, s.data FROM accounts_dep.smena s
          JOIN post_lines l ON l.id = s.id_doc_item) d;
SELECT accounts_dep.divide_between_person(id_smena) FROM (SELECT DISTINCT id_smena
  FROM accounts_dep.person_temp) b;

-- The counters the records make: each operation of a line counts its pieces; a line
-- counts those of its current (first unfinished) operation.
UPDATE mnf_proc_tech.tp_operation t
   SET done = coalesce((SELECT sum(s.kol_vo) FROM accounts_dep.smena s
                         WHERE s.id_doc_item = t.app_spec_id AND s.o_id = t.operation_id), 0)
 WHERE t.app_spec_id IN (SELECT id FROM post_lines);
UPDATE mnf_app.app_spec a
   SET done = (SELECT t.done FROM mnf_proc_tech.tp_operation t
                WHERE t.app_spec_id = a.id AND t.cnt > t.done ORDER BY t.orderby LIMIT 1)
 WHERE a.id IN (SELECT id FROM post_lines);

-- The second warehouse received just the tube and paint these lines hold; cutting used the
-- tube of the posts cut, painting the paint of the posts painted. Nothing of it is free.
INSERT INTO stk_stocks.stock(id_stock, id_ii, count, reserve, price)
SELECT pg_temp.dep('Склад сырья №2'), v.item, v.held - v.used, v.held - v.used, v.price
  FROM (SELECT pg_temp.item('Труба профильная 40х20х2') AS item, 180 AS price,
               1.5 * (SELECT sum(a.cnt) FROM mnf_app.app_spec a JOIN post_lines l ON l.id = a.id)
                   AS held,
               1.5 * (SELECT coalesce(sum(s.kol_vo), 0) FROM accounts_dep.smena s
                        JOIN post_lines l ON l.id = s.id_doc_item
                        JOIN mnf_operation.operation o ON o.id = s.o_id
                       WHERE o.orderby = 1) AS used
        UNION ALL
        SELECT pg_temp.item('RAL 7024 Графит'), 650,
               0.06 * (SELECT sum(a.cnt) FROM mnf_app.app_spec a JOIN post_lines l ON l.id = a.id),
               0.06 * (SELECT coalesce(sum(s.kol_vo), 0) FROM accounts_dep.smena s
                         JOIN post_lines l ON l.id = s.id_doc_item
                         JOIN mnf_operation.operation o ON o.id = s.o_id
                         JOIN mnf_operation.operation_type t ON t.id = o.id_type
                        WHERE t.s_caption = 'ПОКРАСКА')) AS v;

DROP TABLE post_lines;
