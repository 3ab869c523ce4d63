-- Demo plant: a small powder-coating metal shop with its staff, partners, items,
-- processes, opening stock and customer requests whose lines are at every step of their
-- road: waiting with stock that covers them, waiting with stock that does not (bought-in
-- tube, plant-made blanks), reserved, in production with work recorded, and done.
-- Loaded only on request, after the schema and reference rows.

CREATE FUNCTION pg_temp.dep(p text) RETURNS integer LANGUAGE sql AS
    $$ SELECT id FROM cmn_department.department WHERE s_caption = p $$;
CREATE FUNCTION pg_temp.item(p text) RETURNS numeric LANGUAGE sql AS
    $$ SELECT id FROM cmn_inventory_items.inventory_items WHERE marka = p $$;
CREATE FUNCTION pg_temp.unit(p text) RETURNS numeric LANGUAGE sql AS
    $$ SELECT id FROM cmn_msm.msm WHERE s_identification = p $$;
CREATE FUNCTION pg_temp.kind(p text) RETURNS integer LANGUAGE sql AS
    $$ SELECT id FROM cmn_inventory_items.nomenclature WHERE s_caption = p $$;
CREATE FUNCTION pg_temp.optype(p text) RETURNS integer LANGUAGE sql AS
    $$ SELECT id FROM mnf_operation.operation_type WHERE s_caption = p $$;
CREATE FUNCTION pg_temp.pos(p text) RETURNS integer LANGUAGE sql AS
    $$ SELECT id FROM hrms_staffpos.staffpos WHERE s_caption = p $$;
CREATE FUNCTION pg_temp.role(p text) RETURNS numeric LANGUAGE sql AS
    $$ SELECT id FROM adm_role.roles WHERE s_name = p $$;
CREATE FUNCTION pg_temp.partner(p text) RETURNS integer LANGUAGE sql AS
    $$ SELECT id FROM cmn_contractor.jur_person WHERE s_caption = p $$;
CREATE FUNCTION pg_temp.process(p text) RETURNS numeric LANGUAGE sql AS
    $$ SELECT id FROM mnf_proc_tech.proc_tech WHERE s_caption = p $$;

-------------------------------------------------------------- organisation

INSERT INTO cmn_department.department(s_caption, s_description, id_parent, "type", s_type) VALUES
    ('Администрация',           'Дирекция, бухгалтерия, отдел продаж', 0, -1, ''),
    ('Производственный цех',    'Резка, гибка, сварка, мехобработка',  0, -1, ''),
    ('Склад готовой продукции', 'Готовые изделия к отгрузке',          0,  0, 'Склад ГП'),
    ('Склад заготовок',         'Заготовки собственного производства', 0,  1, 'Склад заготовок'),
    ('Склад сырья',             'Металлопрокат и краски',              0,  2, 'Склад сырья'),
    ('Склад сырья №2',          'Площадка у цеха: лист и чёрная краска', 0, 2, 'Склад сырья');
INSERT INTO cmn_department.department(s_caption, s_description, id_parent, "type", s_type)
VALUES ('Участок покраски', 'Порошковая покраска', pg_temp.dep('Производственный цех'), -1, '');

INSERT INTO hrms_staffpos.staffpos(s_caption, id_department, d_begin, s_description) VALUES
    ('Директор',          pg_temp.dep('Администрация'),           '01.01.2020', ''),
    ('Делопроизводитель', pg_temp.dep('Администрация'),           '01.01.2020', 'Приём заявок'),
    ('Экономист',         pg_temp.dep('Администрация'),           '01.01.2020', ''),
    ('Мастер участка',    pg_temp.dep('Производственный цех'),    '01.01.2020', ''),
    ('Кладовщик',         pg_temp.dep('Склад сырья'),             '01.01.2020', ''),
    ('Слесарь',           pg_temp.dep('Производственный цех'),    '01.01.2020', ''),
    ('Сварщик',           pg_temp.dep('Производственный цех'),    '01.01.2020', ''),
    ('Токарь',            pg_temp.dep('Производственный цех'),    '01.01.2020', ''),
    ('Маляр',             pg_temp.dep('Участок покраски'),        '01.01.2020', '');

-- The login persons become the plant's staff.
CREATE FUNCTION pg_temp.staff(p_login text, p_second text, p_first text, p_third text,
                              p_pos text, p_dep text) RETURNS void LANGUAGE sql AS $$
    UPDATE cmn_contractor.person p
       SET s_caption = p_second || ' ' || p_first || ' ' || p_third,
           s_second_name = p_second, s_first_name = p_first, s_third_name = p_third,
           b_employee = true, id_staffpos = pg_temp.pos(p_pos), id_department = pg_temp.dep(p_dep)
      FROM adm_user.users u
     WHERE u.s_name = p_login AND p.id = u.id_person;
    UPDATE adm_user.users SET s_caption = p_second || ' ' || p_first || ' ' || p_third
     WHERE s_name = p_login;
$$;
SELECT pg_temp.staff('sys',     'Петров',   'Сергей', 'Иванович',     'Директор',          'Администрация'),
       pg_temp.staff('zulmira', 'Асанова',  'Зульмира', 'Рашидовна',  'Делопроизводитель', 'Администрация'),
       pg_temp.staff('kestova', 'Кестова',  'Анна',   'Петровна',     'Делопроизводитель', 'Администрация'),
       pg_temp.staff('brandik', 'Брандик',  'Ольга',  'Викторовна',   'Делопроизводитель', 'Администрация'),
       pg_temp.staff('econom',  'Смирнова', 'Елена',  'Николаевна',   'Экономист',         'Администрация'),
       pg_temp.staff('master',  'Кузнецов', 'Андрей', 'Владимирович', 'Мастер участка',    'Производственный цех'),
       pg_temp.staff('sklad',   'Волков',   'Игорь',  'Степанович',   'Кладовщик',         'Склад сырья');

INSERT INTO cmn_contractor.person(s_caption, s_second_name, s_first_name, s_third_name,
                                  id_staffpos, id_department, id_role, s_code)
SELECT v.second || ' ' || v.first || ' ' || v.third, v.second, v.first, v.third,
       pg_temp.pos(v.pos), pg_temp.dep(v.dep), pg_temp.role('worker'), v.code
  FROM (VALUES ('Иванов',   'Иван',    'Иванович',   'Слесарь', 'Производственный цех', '0101'),
               ('Сидоров',  'Пётр',    'Алексеевич', 'Сварщик', 'Производственный цех', '0102'),
               ('Николаев', 'Алексей', 'Павлович',   'Токарь',  'Производственный цех', '0103'),
               ('Фёдоров',  'Максим',  'Юрьевич',    'Слесарь', 'Производственный цех', '0104'),
               ('Морозов',  'Дмитрий', 'Олегович',   'Маляр',   'Участок покраски',     '0105'))
       AS v(second, first, third, pos, dep, code);

INSERT INTO cmn_contractor.jur_person(s_caption, s_full_caption, s_ogrn, s_inn) VALUES
    ('СтройМонтаж',  'ООО «СтройМонтаж»',             '1027700132195', '7701234567'),
    ('Уралтехснаб',  'АО «Уралтехснаб»',              '1026600001234', '6670012345'),
    ('Гордеев А.В.', 'ИП Гордеев Алексей Викторович', '304770000123456', '770312345678'),
    ('Металлсервис', 'ООО «Металлсервис»',            '1037739012345', '7705123456'),
    ('ПромКраска',   'ООО «ПромКраска»',              '1145027001234', '5027212345');

------------------------------------------------------------------ catalogue

INSERT INTO cmn_msm.msm(s_caption, s_identification, s_code, n_round) VALUES
    ('Килограмм',       'кг', '166', 3),
    ('Метр',            'м',  '006', 2),
    ('Тонна',           'т',  '168', 3),
    ('Квадратный метр', 'м2', '055', 2);

INSERT INTO cmn_inventory_items.nomenclature(s_caption, id_department) VALUES
    ('Металлопрокат',   pg_temp.dep('Склад сырья')),
    ('Заготовки',       pg_temp.dep('Склад заготовок')),
    ('Готовые изделия', pg_temp.dep('Склад готовой продукции'));
UPDATE cmn_inventory_items.nomenclature SET id_department = pg_temp.dep('Склад сырья') WHERE id = 7;

-- massa: material one piece takes from its process's source item.
INSERT INTO cmn_inventory_items.inventory_items
       (marka, id_type, id_nom, id_msm, massa, massa_kg, width, thick, ral, ral_cons, cost_price)
SELECT v.marka, v.typ, pg_temp.kind(v.kind), pg_temp.unit(v.unit), v.massa, v.kg, v.width,
       v.thick, v.ral_cons > 0, v.ral_cons, v.cost
  FROM (VALUES
    ('Лист г/к 3 мм ст3',         0, 'Металлопрокат',   'кг', 0,    1,    0,    3, 0,    95),
    ('Труба профильная 40х20х2',  0, 'Металлопрокат',   'м',  0,    1.8,  6000, 2, 0,    180),
    ('Круг ст45 ф20',             0, 'Металлопрокат',   'кг', 0,    1,    0,    20, 0,   110),
    ('Заготовка кронштейна КР-1', 2, 'Заготовки',       'шт', 0.85, 0.8,  150,  3, 0,    90),
    ('Кронштейн КР-1',            1, 'Готовые изделия', 'шт', 1,    0.8,  150,  3, 0.04, 0),
    ('Пластина монтажная П-100',  1, 'Готовые изделия', 'шт', 1.2,  1.15, 100,  3, 0.03, 0),
    ('Стойка С-40',               1, 'Готовые изделия', 'шт', 1.5,  2.6,  1500, 2, 0.06, 0),
    ('Втулка ВТ-20',              1, 'Готовые изделия', 'шт', 0.3,  0.25, 40,   20, 0,   0))
       AS v(marka, typ, kind, unit, massa, kg, width, thick, ral_cons, cost);

INSERT INTO cmn_inventory_items.inventory_items(marka, id_type, id_nom, id_msm, cost_price)
SELECT v.marka, 3, 7, pg_temp.unit('кг'), v.cost
  FROM (VALUES ('RAL 9005 Чёрный',  650),
               ('RAL 7024 Графит',  650),
               ('RAL 3020 Красный', 680),
               ('RAL 9016 Белый',   650)) AS v(marka, cost);

----------------------------------------------------------------- processes

INSERT INTO mnf_operation.operation_type(s_caption, s_description) VALUES
    ('РЕЗКА',              'Резка листа и профиля'),
    ('ГИБКА',              'Гибка на листогибе'),
    ('СВЕРЛЕНИЕ',          'Сверление отверстий'),
    ('СВАРКА',             'Сварка полуавтоматом'),
    ('ТОКАРНАЯ ОБРАБОТКА', 'Токарная обработка');

INSERT INTO mnf_proc_tech.proc_tech(s_caption, id_inventory_items, id_gds) VALUES
    ('ТП Заготовка кронштейна КР-1', pg_temp.item('Заготовка кронштейна КР-1'), pg_temp.item('Лист г/к 3 мм ст3')),
    ('ТП Кронштейн КР-1',            pg_temp.item('Кронштейн КР-1'),            pg_temp.item('Заготовка кронштейна КР-1')),
    ('ТП Пластина П-100',            pg_temp.item('Пластина монтажная П-100'),  pg_temp.item('Лист г/к 3 мм ст3')),
    ('ТП Стойка С-40',               pg_temp.item('Стойка С-40'),               pg_temp.item('Труба профильная 40х20х2')),
    ('ТП Втулка ВТ-20',              pg_temp.item('Втулка ВТ-20'),              pg_temp.item('Круг ст45 ф20'));

-- id_state: 1 the step yields a blank, 0 the finished product.
INSERT INTO mnf_operation.operation(id_proc_tech, id_type, id_state, price, id_inventory_items, orderby)
SELECT pt.id, pg_temp.optype(v.op), v.state, v.price, pt.id_inventory_items, v.n
  FROM (VALUES ('ТП Заготовка кронштейна КР-1', 'РЕЗКА',              1, 4.00,  1),
               ('ТП Заготовка кронштейна КР-1', 'ГИБКА',              1, 6.00,  2),
               ('ТП Кронштейн КР-1',            'СВЕРЛЕНИЕ',          1, 3.50,  1),
               ('ТП Кронштейн КР-1',            'ПОКРАСКА',           0, 8.00,  2),
               ('ТП Пластина П-100',            'РЕЗКА',              1, 5.00,  1),
               ('ТП Пластина П-100',            'СВЕРЛЕНИЕ',          1, 4.00,  2),
               ('ТП Пластина П-100',            'ПОКРАСКА',           0, 7.50,  3),
               ('ТП Стойка С-40',               'РЕЗКА',              1, 3.00,  1),
               ('ТП Стойка С-40',               'СВАРКА',             1, 15.00, 2),
               ('ТП Стойка С-40',               'ПОКРАСКА',           0, 12.00, 3),
               ('ТП Втулка ВТ-20',              'ТОКАРНАЯ ОБРАБОТКА', 0, 9.00,  1))
       AS v(process, op, state, price, n)
  JOIN mnf_proc_tech.proc_tech pt ON pt.id = pg_temp.process(v.process);

-------------------------------------------------------------- opening stock

-- The supplier's delivery that brought the raw material and paint, accepted.
INSERT INTO stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, id_department)
VALUES (current_date - 14, 'ТН-1024', pg_temp.partner('Металлсервис'), pg_temp.dep('Склад сырья'));
INSERT INTO stk_stocks.spec_in(id_stock_in, id_gds, id_msm, cnt_gds, price, nds, accept)
SELECT currval('stk_stocks.stocks_id_seq'), ii.id, ii.id_msm, v.cnt, ii.cost_price,
       round(v.cnt * ii.cost_price * 0.2, 2), true
  FROM (VALUES ('Лист г/к 3 мм ст3', 800), ('Труба профильная 40х20х2', 300),
               ('Круг ст45 ф20', 150), ('RAL 9005 Чёрный', 25), ('RAL 7024 Графит', 20),
               ('RAL 3020 Красный', 15), ('RAL 9016 Белый', 20)) AS v(marka, cnt)
  JOIN cmn_inventory_items.inventory_items ii ON ii.marka = v.marka;

INSERT INTO stk_stocks.stock(id_stock, id_ii, count, price)
SELECT pg_temp.dep('Склад сырья'), si.id_gds, si.cnt_gds, si.price
  FROM stk_stocks.spec_in si WHERE si.id_stock_in = currval('stk_stocks.stocks_id_seq');

-- A second delivery to the yard: sheet and black paint are kept in two warehouses.
INSERT INTO stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, id_department)
VALUES (current_date - 7, 'ТН-1077', pg_temp.partner('Металлсервис'),
        pg_temp.dep('Склад сырья №2'));
INSERT INTO stk_stocks.spec_in(id_stock_in, id_gds, id_msm, cnt_gds, price, nds, accept)
SELECT currval('stk_stocks.stocks_id_seq'), ii.id, ii.id_msm, v.cnt, ii.cost_price,
       round(v.cnt * ii.cost_price * 0.2, 2), true
  FROM (VALUES ('Лист г/к 3 мм ст3', 200), ('RAL 9005 Чёрный', 5)) AS v(marka, cnt)
  JOIN cmn_inventory_items.inventory_items ii ON ii.marka = v.marka;
INSERT INTO stk_stocks.stock(id_stock, id_ii, count, price)
SELECT pg_temp.dep('Склад сырья №2'), si.id_gds, si.cnt_gds, si.price
  FROM stk_stocks.spec_in si WHERE si.id_stock_in = currval('stk_stocks.stocks_id_seq');

-- A delivery that arrived yesterday and still waits to be counted in.
INSERT INTO stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, id_department)
VALUES (current_date - 1, 'ТН-1102', pg_temp.partner('Металлсервис'), pg_temp.dep('Склад сырья'));
INSERT INTO stk_stocks.spec_in(id_stock_in, id_gds, id_msm, cnt_gds, price, nds, accept)
SELECT currval('stk_stocks.stocks_id_seq'), ii.id, ii.id_msm, v.cnt, ii.cost_price,
       round(v.cnt * ii.cost_price * 0.2, 2), false
  FROM (VALUES ('Труба профильная 40х20х2', 100), ('RAL 7024 Графит', 10)) AS v(marka, cnt)
  JOIN cmn_inventory_items.inventory_items ii ON ii.marka = v.marka;

-- Purchase requests in each state of their lines. That delivery came from the first one:
-- its lines are in the order ("На складе"). The second is released to the supplier
-- ("Закупка"), the third still being prepared ("Оформление"), one line without a price.
CREATE FUNCTION pg_temp.purchase(p_supplier text, p_days integer) RETURNS integer
LANGUAGE sql AS $$
    INSERT INTO stk_purchase.purchase_doc(id_jur_person, id_person, d_in, d_date)
    SELECT pg_temp.partner(p_supplier), u.id_person, current_date + p_days,
           current_date - 12 + p_days
      FROM adm_user.users u WHERE u.s_name = 'sklad'
    RETURNING id
$$;
CREATE FUNCTION pg_temp.purchase_line(p_request integer, p_marka text, p_cnt numeric,
                                      p_price numeric, p_state integer) RETURNS integer
LANGUAGE sql AS $$
    INSERT INTO stk_purchase.purchase_spec(id_purchase_doc, id_gds, cnt, cnt_need, gds_price,
                                           state)
    VALUES (p_request, pg_temp.item(p_marka), p_cnt, p_cnt, p_price, p_state)
    RETURNING id
$$;
WITH r AS (SELECT pg_temp.purchase('Металлсервис', -1) AS id),
     l AS (SELECT si.id, pg_temp.purchase_line(r.id, ii.marka, si.cnt_gds, si.price, 2) AS line
             FROM r, stk_stocks.spec_in si
             JOIN cmn_inventory_items.inventory_items ii ON ii.id = si.id_gds
            WHERE si.id_stock_in = currval('stk_stocks.stocks_id_seq'))
UPDATE stk_stocks.spec_in si SET id_purchase_spec = l.line FROM l WHERE si.id = l.id;
WITH r AS (SELECT pg_temp.purchase('Металлсервис', 5) AS id)
SELECT pg_temp.purchase_line(r.id, 'Лист г/к 3 мм ст3', 500, 96.5, 1),
       pg_temp.purchase_line(r.id, 'Круг ст45 ф20', 100, 112, 1)
  FROM r;
WITH r AS (SELECT pg_temp.purchase('ПромКраска', 10) AS id)
SELECT pg_temp.purchase_line(r.id, 'RAL 9016 Белый', 15, 450, 0),
       pg_temp.purchase_line(r.id, 'RAL 3020 Красный', 10, 0, 0)
  FROM r;

-- 30 of the blanks already went into the brackets in production and done (below).
INSERT INTO stk_stocks.stock(id_stock, id_ii, count, price)
VALUES (pg_temp.dep('Склад заготовок'), pg_temp.item('Заготовка кронштейна КР-1'), 90, 90);

-- Finished brackets in black, ready to ship.
INSERT INTO stk_stocks.stock(id_stock, id_ii, id_ral, count, price, gds_price, job_price, ral_price)
VALUES (pg_temp.dep('Склад готовой продукции'), pg_temp.item('Кронштейн КР-1'),
        pg_temp.item('RAL 9005 Чёрный'), 40, 127.5, 90, 11.5, 26);

------------------------------------------------------------------- requests

INSERT INTO mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out)
SELECT pg_temp.partner('СтройМонтаж'), u.id_person, current_date + 7, current_date + 10
  FROM adm_user.users u WHERE u.s_name = 'zulmira';

INSERT INTO mnf_app.app_spec(id_app_doc, id_ii, cnt, id_ral, id_gds, price, cost_price, master_id)
SELECT currval('mnf_app.app_doc_id_seq'), pg_temp.item(v.marka), v.cnt,
       coalesce(pg_temp.item(v.ral), 0), pt.id_gds, v.price, 0, 0
  FROM (VALUES ('Кронштейн КР-1', 50,  'RAL 9005 Чёрный', 250),
               ('Стойка С-40',    20,  'RAL 7024 Графит', 650),
               ('Втулка ВТ-20',   100, NULL,              60)) AS v(marka, cnt, ral, price)
  JOIN mnf_proc_tech.proc_tech pt ON pt.id_inventory_items = pg_temp.item(v.marka);

-- A line of the request just entered; its material is its process's.
CREATE FUNCTION pg_temp.app_line(p_marka text, p_cnt numeric, p_ral text, p_price numeric)
RETURNS integer LANGUAGE sql AS $$
    INSERT INTO mnf_app.app_spec(id_app_doc, id_ii, cnt, id_ral, id_gds, price, cost_price,
                                 master_id)
    SELECT currval('mnf_app.app_doc_id_seq'), pg_temp.item(p_marka), p_cnt,
           coalesce(pg_temp.item(p_ral), 0), pt.id_gds, p_price, 0, 0
      FROM mnf_proc_tech.proc_tech pt WHERE pt.id_inventory_items = pg_temp.item(p_marka)
    RETURNING id
$$;

-- A bigger order waiting to be taken into work. The plates need more sheet than either
-- warehouse holds alone (840 kg of 800 + 200); the posts need more tube than there is
-- (375 m of 300: a purchase request); the red brackets more blanks than are free
-- (200 of 70: a blanks request from the shop). The bushings are already reserved.
INSERT INTO mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out)
SELECT pg_temp.partner('Уралтехснаб'), u.id_person, current_date + 14, current_date + 21
  FROM adm_user.users u WHERE u.s_name = 'kestova';
SELECT pg_temp.app_line('Пластина монтажная П-100', 700, 'RAL 9005 Чёрный', 85),
       pg_temp.app_line('Стойка С-40',              250, 'RAL 7024 Графит', 640),
       pg_temp.app_line('Кронштейн КР-1',           200, 'RAL 3020 Красный', 245);

-- Reserved: the issue line waits for the storekeeper, the round bar is held for it.
WITH l AS (SELECT pg_temp.app_line('Втулка ВТ-20', 40, NULL, 60) AS id)
INSERT INTO stk_stocks.spec_out(id_gds, id_stock_out, cnt_gds, price, accept, id_app_doc,
                                id_app_spec)
SELECT pg_temp.item('Круг ст45 ф20'), 0, 12, 110, false, currval('mnf_app.app_doc_id_seq'), l.id
  FROM l;
UPDATE mnf_app.app_spec SET accept = true, state = 1
 WHERE id = (SELECT max(id_app_spec) FROM stk_stocks.spec_out);
UPDATE stk_stocks.stock SET reserve = 12
 WHERE id_ii = pg_temp.item('Круг ст45 ф20') AND id_stock = pg_temp.dep('Склад сырья');
INSERT INTO stk_stocks.spec_out_stock(id_spec_out, id_stock_row, cnt)
SELECT (SELECT max(id) FROM stk_stocks.spec_out), s.id, 12
  FROM stk_stocks.stock s
 WHERE s.id_ii = pg_temp.item('Круг ст45 ф20') AND s.id_stock = pg_temp.dep('Склад сырья');

-- An earlier request: black brackets in production (10 of 30 drilled yesterday, not yet
-- painted) and 20 more done two days ago.
INSERT INTO mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out)
SELECT pg_temp.partner('Гордеев А.В.'), u.id_person, current_date - 2, current_date + 3
  FROM adm_user.users u WHERE u.s_name = 'brandik';

-- Issued to production from the warehouses named on the issue lines, with the line's copy
-- of its process; done counts the pieces through the current operation.
CREATE FUNCTION pg_temp.in_production(p_line integer, p_done numeric, p_state integer,
                                       p_material_stock text, p_paint_stock text)
RETURNS void LANGUAGE sql AS $$
    INSERT INTO stk_stocks.spec_out(id_gds, id_stock_out, cnt_gds, price, accept, id_app_doc,
                                    id_app_spec, id_stock)
    SELECT a.id_gds, 0, ii.massa * a.cnt, s.price, true, a.id_app_doc, a.id,
           pg_temp.dep(p_material_stock)
      FROM mnf_app.app_spec a JOIN cmn_inventory_items.inventory_items ii ON ii.id = a.id_ii
      JOIN stk_stocks.stock s ON s.id_ii = a.id_gds AND s.id_stock = pg_temp.dep(p_material_stock)
     WHERE a.id = p_line
    UNION ALL
    SELECT a.id_ral, 0, ii.ral_cons * a.cnt, s.price, true, a.id_app_doc, a.id,
           pg_temp.dep(p_paint_stock)
      FROM mnf_app.app_spec a JOIN cmn_inventory_items.inventory_items ii ON ii.id = a.id_ii
      JOIN stk_stocks.stock s ON s.id_ii = a.id_ral AND s.id_stock = pg_temp.dep(p_paint_stock)
     WHERE a.id = p_line AND a.id_ral <> 0;
    INSERT INTO mnf_proc_tech.tp_operation(app_spec_id, tp_id, operation_id, cnt, done, orderby)
    SELECT a.id, pt.id, o.id, a.cnt,
           CASE WHEN p_state = 3 OR o.orderby = 1 THEN p_done ELSE 0 END, o.orderby
      FROM mnf_app.app_spec a
      JOIN mnf_proc_tech.proc_tech pt ON pt.id_inventory_items = a.id_ii
      JOIN mnf_operation.operation o ON o.id_proc_tech = pt.id
     WHERE a.id = p_line;
    UPDATE mnf_app.app_spec a
       SET accept = true, state = p_state, done = p_done,
           gds_price = round((SELECT ii.massa * s.price
                                FROM cmn_inventory_items.inventory_items ii, stk_stocks.stock s
                               WHERE ii.id = a.id_ii AND s.id_ii = a.id_gds
                                 AND s.id_stock = pg_temp.dep(p_material_stock)), 4)
     WHERE a.id = p_line;
$$;

-- A worker's record of one operation of a line, and his timesheet day.
CREATE FUNCTION pg_temp.work(p_line integer, p_worker text, p_op text, p_pieces numeric,
                             p_hours integer, p_day date) RETURNS void LANGUAGE sql AS $$
    INSERT INTO accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color,
                                   "time", vvod, ok, prize, id_doc, id_doc_item)
    SELECT p.id, a.id_ii, o.id, o.price, p_pieces, 0, p_day, 1, 0, p_hours, p_day, 'no', 0,
           a.id_app_doc, a.id
      FROM mnf_app.app_spec a
      JOIN mnf_proc_tech.proc_tech pt ON pt.id_inventory_items = a.id_ii
      JOIN mnf_operation.operation o ON o.id_proc_tech = pt.id
      JOIN mnf_operation.operation_type t ON t.id = o.id_type AND t.s_caption = p_op
      JOIN cmn_contractor.person p ON p.s_second_name = p_worker
     WHERE a.id = p_line;
    SELECT accounts_dep.set_tabel_day(
        (SELECT id FROM cmn_contractor.person WHERE s_second_name = p_worker), 1, p_day);
$$;

SELECT pg_temp.in_production(pg_temp.app_line('Кронштейн КР-1', 30, 'RAL 9005 Чёрный', 250),
                             10, 2, 'Склад заготовок', 'Склад сырья');
SELECT pg_temp.work(max(id), 'Иванов', 'СВЕРЛЕНИЕ', 10, 4, current_date - 1)
  FROM mnf_app.app_spec;
-- Still held for the 20 brackets to drill and the 30 to paint.
UPDATE stk_stocks.stock SET reserve = 20
 WHERE id_ii = pg_temp.item('Заготовка кронштейна КР-1');
UPDATE stk_stocks.stock SET reserve = 1.2
 WHERE id_ii = pg_temp.item('RAL 9005 Чёрный') AND id_stock = pg_temp.dep('Склад сырья');

SELECT pg_temp.in_production(pg_temp.app_line('Кронштейн КР-1', 20, 'RAL 9005 Чёрный', 250),
                             20, 3, 'Склад заготовок', 'Склад сырья');
SELECT pg_temp.work(max(id), 'Фёдоров', 'СВЕРЛЕНИЕ', 20, 3, current_date - 2),
       pg_temp.work(max(id), 'Морозов', 'ПОКРАСКА', 20, 4, current_date - 2)
  FROM mnf_app.app_spec;
-- The paint the done brackets took (their blanks are counted out above).
UPDATE stk_stocks.stock SET count = count - 0.8
 WHERE id_ii = pg_temp.item('RAL 9005 Чёрный') AND id_stock = pg_temp.dep('Склад сырья');
