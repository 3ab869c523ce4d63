-- Demo plant, finished goods: a request done in full last month whose graphite posts were
-- received into the finished-goods warehouse (stock to ship and to transfer), and its white
-- posts and red brackets done with their work records, waiting to be received. Only new
-- rows, and only of the brackets' and posts' processes (others are edited freely in the
-- tests); uses the helper functions of 010_demo_plant.sql (same session). The work is dated
-- two months back, so the timesheet days it sets are rows of their own.

INSERT INTO mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out)
SELECT pg_temp.partner('ПромКраска'), u.id_person, current_date - 45, current_date - 30
  FROM adm_user.users u WHERE u.s_name = 'kestova';

SELECT pg_temp.in_production(pg_temp.app_line('Стойка С-40', 15, 'RAL 7024 Графит', 640),
                             15, 3, 'Склад сырья', 'Склад сырья');
SELECT pg_temp.work(max(id), 'Иванов',  'РЕЗКА',    15, 2, current_date - 62),
       pg_temp.work(max(id), 'Сидоров', 'СВАРКА',   15, 6, current_date - 61),
       pg_temp.work(max(id), 'Морозов', 'ПОКРАСКА', 15, 3, current_date - 60)
  FROM mnf_app.app_spec;

-- The posts' receipt order from the shop, with their line received: labour is the pay of
-- the work records, the unit costs are the line's totals over its 15 pieces.
INSERT INTO stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, id_department)
VALUES (current_date - 58, '0', pg_temp.dep('Производственный цех'),
        pg_temp.dep('Склад готовой продукции'));
UPDATE mnf_app.app_spec a
   SET job_price = (SELECT sum(s.cena * s.kol_vo) FROM accounts_dep.smena s
                     WHERE s.id_doc_item = a.id),
       accept_stock = 2, id_stock_in = currval('stk_stocks.stocks_id_seq')
 WHERE a.id = (SELECT max(id) FROM mnf_app.app_spec);
UPDATE accounts_dep.smena SET ok = 'ok'
 WHERE id_doc_item = (SELECT max(id) FROM mnf_app.app_spec);
INSERT INTO stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, price, id_app_spec, accept)
SELECT a.id_ii, a.id_stock_in, 4, a.done, a.job_price + a.gds_price, a.id, true
  FROM mnf_app.app_spec a WHERE a.id = (SELECT max(id) FROM mnf_app.app_spec);
INSERT INTO stk_stocks.stock(id_stock, id_ii, id_ral, count, price, job_price, gds_price)
SELECT pg_temp.dep('Склад готовой продукции'), a.id_ii, a.id_ral, a.done,
       round((a.job_price + a.gds_price) / a.done, 4), round(a.job_price / a.done, 4),
       round(a.gds_price / a.done, 4)
  FROM mnf_app.app_spec a WHERE a.id = (SELECT max(id) FROM mnf_app.app_spec);
UPDATE cmn_inventory_items.inventory_items ii
   SET cost_price = s.price
  FROM stk_stocks.stock s
 WHERE s.id_ii = ii.id AND ii.marka = 'Стойка С-40'
   AND s.id_stock = pg_temp.dep('Склад готовой продукции');

-- Done and waiting to be received.
SELECT pg_temp.in_production(pg_temp.app_line('Стойка С-40', 10, 'RAL 9016 Белый', 650),
                             10, 3, 'Склад сырья', 'Склад сырья');
SELECT pg_temp.work(max(id), 'Иванов',  'РЕЗКА',    10, 1, current_date - 62),
       pg_temp.work(max(id), 'Сидоров', 'СВАРКА',   10, 4, current_date - 61),
       pg_temp.work(max(id), 'Морозов', 'ПОКРАСКА', 10, 2, current_date - 60)
  FROM mnf_app.app_spec;
SELECT pg_temp.in_production(pg_temp.app_line('Кронштейн КР-1', 25, 'RAL 3020 Красный', 245),
                             25, 3, 'Склад заготовок', 'Склад сырья');
SELECT pg_temp.work(max(id), 'Фёдоров', 'СВЕРЛЕНИЕ', 25, 2, current_date - 61),
       pg_temp.work(max(id), 'Морозов', 'ПОКРАСКА',  25, 3, current_date - 60)
  FROM mnf_app.app_spec;
