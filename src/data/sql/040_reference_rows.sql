-- Rows every plant database needs: placeholders that "none" points to and the
-- codes the client tests for. Sequences are moved past the fixed ids.

INSERT INTO ver(d, t, delim) VALUES (0, 0, '.');

-- Material lines with no warehouse chosen yet point to department 0.
INSERT INTO cmn_department.department(id, s_caption, s_description, id_parent, "type", s_type)
VALUES (0, 'Не выбрано', 'Нет подразделения', 0, -1, '');

INSERT INTO cmn_msm.msm(id, s_caption, s_identification, s_code, n_round)
VALUES (4, 'Штука', 'шт', '796', 0);

-- The client knows these item types by number: 0 raw material, 1 made by the
-- plant (products), 3 paint; blanks are made by the plant but serve as material.
INSERT INTO cmn_inventory_items.ii_type(id, s_caption) VALUES
    (0, 'Сырьё и материалы'),
    (1, 'Продукция'),
    (2, 'Заготовки'),
    (3, 'Краски RAL');

INSERT INTO cmn_inventory_items.nomenclature(id, s_caption, id_department)
VALUES (7, 'Краски', 0);

-- Item 0: what references to "no item" (and "no colour") point to.
INSERT INTO cmn_inventory_items.inventory_items(id, marka, id_type, id_nom, id_msm)
VALUES (0, '', 0, 0, 4);

INSERT INTO mnf_operation.operation_state(id, s_caption) VALUES
    (0, 'Готовая продукция'),
    (1, 'Заготовки');

-- Painting consumes paint instead of material.
INSERT INTO mnf_operation.operation_type(s_caption, s_description)
VALUES ('ПОКРАСКА', 'Порошковая покраска в цвет RAL');

-- Later inserts start after the greatest fixed id.
DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['cmn_department.department', 'cmn_msm.msm',
                             'cmn_inventory_items.ii_type', 'cmn_inventory_items.nomenclature',
                             'cmn_inventory_items.inventory_items',
                             'mnf_operation.operation_state']
    LOOP
        EXECUTE format('SELECT setval(%L, (SELECT max(id)::bigint + 1 FROM %s), false)',
                       t || '_id_seq', t);
    END LOOP;
END
$$;
