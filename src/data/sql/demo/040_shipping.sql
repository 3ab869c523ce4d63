-- Demo plant, shipping: black brackets made for "СтройМонтаж" earlier and received into the
-- finished-goods warehouse with the 40 on its shelf, ready to go on a shipment request; and
-- an empty shipment request of the same customer and employee to put them on.

INSERT INTO mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out)
SELECT pg_temp.partner('СтройМонтаж'), u.id_person, current_date - 10, current_date + 1
  FROM adm_user.users u WHERE u.s_name = 'zulmira';

INSERT INTO stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, id_department)
VALUES (current_date - 5, 0, pg_temp.dep('Производственный цех'),
        pg_temp.dep('Склад готовой продукции'));

-- 25 made and received at the warehouse's unit cost, none on a shipment request yet.
WITH l AS (
    INSERT INTO mnf_app.app_spec(id_app_doc, id_ii, cnt, done, id_ral, id_gds, price,
                                 cost_price, gds_price, job_price, master_id, state, accept,
                                 accept_stock, id_stock_in)
    SELECT currval('mnf_app.app_doc_id_seq'), pg_temp.item('Кронштейн КР-1'), 25, 25,
           pg_temp.item('RAL 9005 Чёрный'), pt.id_gds, 250, 127.5, 2250, 287.5, 0, 3, true, 2,
           currval('stk_stocks.stocks_id_seq')
      FROM mnf_proc_tech.proc_tech pt
     WHERE pt.id_inventory_items = pg_temp.item('Кронштейн КР-1')
    RETURNING id, id_ii, done)
INSERT INTO stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, price, id_app_spec, accept)
SELECT l.id_ii, currval('stk_stocks.stocks_id_seq'), 4, l.done, 3187.5, l.id, true
  FROM l;

INSERT INTO stk_stocks.stock_out(id_person, id_jur_pers, id_accomp_doc, date_out)
SELECT u.id_person, pg_temp.partner('СтройМонтаж'), 0, current_date + 1
  FROM adm_user.users u WHERE u.s_name = 'zulmira';
