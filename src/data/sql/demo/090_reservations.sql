-- What the demo's issued lines hold and what their work used, as the actions record it: a
-- record of a line's first operation used its pieces' share of the line's material, a
-- record of its painting its share of the paint, from the warehouse the issue line names;
-- what a line has not used yet is held for it there. Then every stock row's reserve must be
-- the sum of what it holds for lines, or the demo is refused.

INSERT INTO accounts_dep.smena_use(id_smena, id_spec_out, id_stock_row, cnt)
SELECT s.id, so.id, st.id, round(so.cnt_gds * s.kol_vo / a.cnt, 4)
  FROM accounts_dep.smena s
  JOIN mnf_app.app_spec a ON a.id = s.id_doc_item
  JOIN mnf_operation.operation o ON o.id = s.o_id
  JOIN mnf_operation.operation_type ot ON ot.id = o.id_type
  JOIN stk_stocks.spec_out so ON so.id_app_spec = a.id AND so.id_stock_out = 0
  JOIN stk_stocks.stock st ON st.id_ii = so.id_gds AND st.id_stock = so.id_stock
 WHERE s.kol_vo > 0
   AND CASE WHEN a.id_ral <> 0 AND so.id_gds = a.id_ral
            THEN trim(ot.s_caption) = 'ПОКРАСКА'
            ELSE o.orderby = (SELECT min(t.orderby) FROM mnf_proc_tech.tp_operation t
                               WHERE t.app_spec_id = a.id)
       END;

INSERT INTO stk_stocks.spec_out_stock(id_spec_out, id_stock_row, cnt)
SELECT so.id, st.id,
       so.cnt_gds - coalesce((SELECT sum(u.cnt) FROM accounts_dep.smena_use u
                               WHERE u.id_spec_out = so.id), 0)
  FROM stk_stocks.spec_out so
  JOIN stk_stocks.stock st ON st.id_ii = so.id_gds AND st.id_stock = so.id_stock
 WHERE so.id_stock_out = 0 AND so.id_stock <> 0
   AND so.cnt_gds > coalesce((SELECT sum(u.cnt) FROM accounts_dep.smena_use u
                               WHERE u.id_spec_out = so.id), 0);

DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM stk_stocks.stock s
                WHERE s.reserve <> coalesce((SELECT sum(r.cnt) FROM stk_stocks.spec_out_stock r
                                              WHERE r.id_stock_row = s.id), 0)) THEN
        RAISE EXCEPTION 'demo plant: a stock row reserves what no line holds';
    END IF;
END
$$;
