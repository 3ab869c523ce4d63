-- Demo plant, shipping: black brackets made for "СтройМонтаж" earlier and received into the
-- finished-goods warehouse with the 40 on its shelf, ready to go on a shipment request; and
-- an empty shipment request of the same customer and employee to put them on.

INSERT INTO mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out)
SELECT pg_temp.partner('СтройМонтаж'), u.id_person, current_date - 10, current_date + 1
  FROM adm_user.users u WHERE u.s_name = 'zulmira';

INSERT INTO stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, id_department)
VALUES (current_date - 5, 0, pg_temp.dep('Производственный цех'),
        pg_temp.dep('Склад готовой продукции'));

-- 25 made, with their issue lines and work, and received at the warehouse's unit cost, none
-- on a shipment request yet.
SELECT pg_temp.in_production(pg_temp.app_line('Кронштейн КР-1', 25, 'RAL 9005 Чёрный', 250),
                             25, 3, 'Склад заготовок', 'Склад сырья');
SELECT pg_temp.work(max(id), 'Фёдоров', 'СВЕРЛЕНИЕ', 25, 3, current_date - 8),
       pg_temp.work(max(id), 'Морозов', 'ПОКРАСКА',  25, 3, current_date - 7)
  FROM mnf_app.app_spec;
UPDATE mnf_app.app_spec
   SET cost_price = 127.5, gds_price = 2250, job_price = 287.5, accept_stock = 2,
       id_stock_in = currval('stk_stocks.stocks_id_seq')
 WHERE id = (SELECT max(id) FROM mnf_app.app_spec);
UPDATE accounts_dep.smena SET ok = 'ok'
 WHERE id_doc_item = (SELECT max(id) FROM mnf_app.app_spec);
INSERT INTO stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, price, id_app_spec, accept)
SELECT a.id_ii, currval('stk_stocks.stocks_id_seq'), 4, a.done, 3187.5, a.id, true
  FROM mnf_app.app_spec a WHERE a.id = (SELECT max(id) FROM mnf_app.app_spec);

INSERT INTO stk_stocks.stock_out(id_person, id_jur_pers, id_accomp_doc, date_out)
SELECT u.id_person, pg_temp.partner('СтройМонтаж'), 0, current_date + 1
  FROM adm_user.users u WHERE u.s_name = 'zulmira';
