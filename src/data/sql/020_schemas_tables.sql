-- Schemas and tables of the plant database.
--
-- Keys: integer keys are serial; keys typed t_id take nextval of a sequence named
-- like serial's (<table>_id_seq), which the windows read back where they need it.
-- Quantities, masses and money without a fixed scale are plain numeric.
-- Reference columns hold 0 for "none" in many places, and a few hold ids of
-- different tables depending on the row's kind (stk_stocks.stock_in.id_jur_pers,
-- stk_stocks.spec_out.id_stock), so only the references that always point at a
-- real row are declared as foreign keys. None points from a catalogue into the
-- working-data schemas, so those schemas can be emptied on their own.

CREATE SCHEMA adm_user;
CREATE SCHEMA adm_role;
CREATE SCHEMA cmn_contractor;
CREATE SCHEMA cmn_department;
CREATE SCHEMA hrms_staffpos;
CREATE SCHEMA cmn_inventory_items;
CREATE SCHEMA cmn_msm;
CREATE SCHEMA mnf_operation;
CREATE SCHEMA mnf_proc_tech;
CREATE SCHEMA mnf_app;
CREATE SCHEMA accounts_dep;
CREATE SCHEMA stk_stocks;
CREATE SCHEMA stk_purchase;

-- Build stamp of the newest client that has run here, and the decimal separator
-- the client writes into numeric literals. The separator goes into every client's SQL text,
-- so it can only be one of the two.
CREATE TABLE ver (
    id    serial PRIMARY KEY,
    d     integer NOT NULL DEFAULT 0,
    t     integer NOT NULL DEFAULT 0,
    delim varchar(255) NOT NULL DEFAULT '.'
          CONSTRAINT ver_delim_is_a_decimal_separator CHECK (delim IN ('.', ','))
);

-- Every action the client commits leaves its id here, written in the action's own
-- transaction: when a session dies at the commit, the client asks a new session whether the
-- action is saved instead of having the user repeat it. Kept for the administrator as a
-- record of who did how much when; it is small.
CREATE TABLE action_done (
    id     uuid PRIMARY KEY,
    d_done timestamptz NOT NULL DEFAULT now(),
    s_user varchar(254) NOT NULL DEFAULT session_user
);

------------------------------------------------------------------ catalogues

CREATE TABLE cmn_department.department (
    id            serial PRIMARY KEY,
    s_caption     varchar(254),
    s_description varchar(4000),
    id_parent     t_id DEFAULT 0,
    "type"        t_id NOT NULL DEFAULT -1,
    s_type        varchar(254) DEFAULT ''
);

CREATE TABLE hrms_staffpos.staffpos (
    id            serial PRIMARY KEY,
    s_caption     varchar(254),
    id_department t_id DEFAULT 0,
    d_begin       date,
    d_end         date,
    s_description varchar(4000)
);

CREATE SEQUENCE adm_role.roles_id_seq;
CREATE TABLE adm_role.roles (
    id        t_id NOT NULL DEFAULT nextval('adm_role.roles_id_seq') PRIMARY KEY,
    s_name    varchar(30),
    s_caption varchar(254),
    d_begin   date,
    d_end     date,
    b_active  boolean NOT NULL DEFAULT false
);
ALTER SEQUENCE adm_role.roles_id_seq OWNED BY adm_role.roles.id;

CREATE TABLE cmn_contractor.person (
    id            serial PRIMARY KEY,
    s_caption     varchar(254),
    s_second_name varchar(254),
    s_first_name  varchar(254),
    s_third_name  varchar(254),
    -- the personnel window inserts persons without it: they are employees
    b_employee    boolean NOT NULL DEFAULT true,
    id_staffpos   t_id,
    id_department t_id,
    id_role       t_id,
    s_code        varchar(254)
);

CREATE TABLE cmn_contractor.jur_person (
    id             serial PRIMARY KEY,
    s_caption      varchar(254),
    s_full_caption varchar(254),
    s_ogrn         varchar(254),
    s_inn          varchar(254)
);

CREATE SEQUENCE adm_user.users_id_seq;
CREATE TABLE adm_user.users (
    id           t_id NOT NULL DEFAULT nextval('adm_user.users_id_seq') PRIMARY KEY,
    s_name       varchar(30) NOT NULL UNIQUE,
    s_caption    varchar(254),
    d_registered date DEFAULT current_date,
    d_closed     date,
    b_active     boolean NOT NULL DEFAULT false,
    id_person    t_id
);
ALTER SEQUENCE adm_user.users_id_seq OWNED BY adm_user.users.id;

CREATE SEQUENCE cmn_msm.msm_id_seq;
CREATE TABLE cmn_msm.msm (
    id               t_id NOT NULL DEFAULT nextval('cmn_msm.msm_id_seq') PRIMARY KEY,
    s_caption        varchar(254),
    s_identification varchar(254),
    s_code           varchar(254),
    n_round          integer NOT NULL DEFAULT 0
);
ALTER SEQUENCE cmn_msm.msm_id_seq OWNED BY cmn_msm.msm.id;

CREATE SEQUENCE cmn_inventory_items.ii_type_id_seq;
CREATE TABLE cmn_inventory_items.ii_type (
    id        t_id NOT NULL DEFAULT nextval('cmn_inventory_items.ii_type_id_seq') PRIMARY KEY,
    s_caption varchar(254)
);
ALTER SEQUENCE cmn_inventory_items.ii_type_id_seq OWNED BY cmn_inventory_items.ii_type.id;

CREATE TABLE cmn_inventory_items.nomenclature (
    id            serial PRIMARY KEY,
    s_caption     varchar(254),
    id_department t_id DEFAULT 0
);

CREATE SEQUENCE cmn_inventory_items.inventory_items_id_seq;
CREATE TABLE cmn_inventory_items.inventory_items (
    id         t_id NOT NULL DEFAULT nextval('cmn_inventory_items.inventory_items_id_seq')
               PRIMARY KEY,
    marka      varchar(254),
    id_type    integer DEFAULT 0,
    id_nom     integer DEFAULT 0,
    id_msm     t_id,
    massa      numeric DEFAULT 0,
    massa_kg   numeric(15,4) DEFAULT 0,
    width      numeric DEFAULT 0,
    thick      numeric DEFAULT 0,
    ral        t_boolean NOT NULL DEFAULT false,
    ral_cons   numeric DEFAULT 0,
    cost_price numeric DEFAULT 0
);
ALTER SEQUENCE cmn_inventory_items.inventory_items_id_seq
    OWNED BY cmn_inventory_items.inventory_items.id;

CREATE TABLE mnf_operation.operation_type (
    id            serial PRIMARY KEY,
    s_caption     varchar(254),
    s_description varchar(4000)
);

CREATE SEQUENCE mnf_operation.operation_state_id_seq;
CREATE TABLE mnf_operation.operation_state (
    id        t_id NOT NULL DEFAULT nextval('mnf_operation.operation_state_id_seq') PRIMARY KEY,
    s_caption varchar(254)
);
ALTER SEQUENCE mnf_operation.operation_state_id_seq OWNED BY mnf_operation.operation_state.id;

-- The process window reads this sequence's last value right after its insert.
CREATE SEQUENCE mnf_proc_tech.proc_tech_id_seq;
CREATE TABLE mnf_proc_tech.proc_tech (
    id                 t_id NOT NULL DEFAULT nextval('mnf_proc_tech.proc_tech_id_seq') PRIMARY KEY,
    s_caption          varchar(254),
    id_inventory_items t_id,
    id_gds             t_id,
    -- the product item's name, kept by triggers (see keep_item_name): the process list is
    -- read in its order from an index
    ii_marka           varchar(254)
);
ALTER SEQUENCE mnf_proc_tech.proc_tech_id_seq OWNED BY mnf_proc_tech.proc_tech.id;

CREATE TABLE mnf_operation.operation (
    id                 serial PRIMARY KEY,
    id_proc_tech       t_id,
    id_type            integer,
    id_state           t_id NOT NULL DEFAULT -1,
    price              numeric(15,4) DEFAULT 0,
    id_inventory_items integer,
    orderby            integer
);

-- A request line's own copy of its process, made when its material is issued.
CREATE TABLE mnf_proc_tech.tp_operation (
    id           serial PRIMARY KEY,
    app_spec_id  t_id,
    tp_id        t_id,
    operation_id t_id,
    cnt          integer NOT NULL DEFAULT 0,
    done         integer NOT NULL DEFAULT 0,
    orderby      integer
);

-------------------------------------------------------------- working data

CREATE TABLE mnf_app.app_doc (
    id            serial PRIMARY KEY,
    d_date        timestamp NOT NULL DEFAULT now(),
    id_jur_person t_id,
    id_person     t_id,
    d_mnf         date,
    d_out         date,
    m_id          t_id DEFAULT 0,
    -- 0 marks a customer request; the request list shows only those
    id_app_doc    t_id NOT NULL DEFAULT 0,
    id_app_spec   t_id NOT NULL DEFAULT 0
);

CREATE TABLE mnf_app.app_spec (
    id           serial PRIMARY KEY,
    id_app_doc   integer,
    id_ii        t_id,
    cnt          numeric NOT NULL DEFAULT 0,
    done         numeric(15,4) NOT NULL DEFAULT 0,
    shipped      numeric NOT NULL DEFAULT 0,
    id_ral       t_id NOT NULL DEFAULT 0,
    id_gds       t_id NOT NULL DEFAULT 0,
    price        numeric(15,4) DEFAULT 0,
    cost_price   numeric(15,4) DEFAULT 0,
    gds_price    numeric(15,4) DEFAULT 0,
    job_price    numeric(15,4) DEFAULT 0,
    master_id    t_id NOT NULL DEFAULT 0,
    state        t_id NOT NULL DEFAULT 0,
    accept       boolean NOT NULL DEFAULT false,
    accept_stock integer NOT NULL DEFAULT 0,
    id_stock_in  t_id DEFAULT 0
);

CREATE TABLE accounts_dep.smena (
    id            serial PRIMARY KEY,
    w_id          integer,
    i_id          integer,
    o_id          integer,
    cena          numeric(15,4) DEFAULT 0,
    kol_vo        numeric NOT NULL DEFAULT 0,
    brak          integer NOT NULL DEFAULT 0,
    data          date,
    smena         integer,
    color         integer DEFAULT 0,
    "time"        integer NOT NULL DEFAULT 0,
    vvod          timestamp DEFAULT now(),
    ok            varchar(2) NOT NULL DEFAULT 'no',
    prize         numeric DEFAULT 0,
    id_doc        t_id DEFAULT 0,
    id_doc_item   t_id DEFAULT 0,
    f_gds_qty_use numeric DEFAULT 0,
    id_gds_use    t_id DEFAULT 0,
    id_cons_use   t_id DEFAULT 0,
    coef          numeric DEFAULT 1,
    b_end_oper    boolean NOT NULL DEFAULT false,
    i_id_old      integer DEFAULT 0,
    m_id          t_id DEFAULT 0
);

CREATE TABLE accounts_dep.h_tabel (
    id    serial PRIMARY KEY,
    w_id  integer,
    smena integer,
    month integer,
    year  integer,
    d1  integer, d2  integer, d3  integer, d4  integer, d5  integer, d6  integer,
    d7  integer, d8  integer, d9  integer, d10 integer, d11 integer, d12 integer,
    d13 integer, d14 integer, d15 integer, d16 integer, d17 integer, d18 integer,
    d19 integer, d20 integer, d21 integer, d22 integer, d23 integer, d24 integer,
    d25 integer, d26 integer, d27 integer, d28 integer, d29 integer, d30 integer,
    d31 integer
);

CREATE TABLE accounts_dep.person_temp (
    id        serial PRIMARY KEY,
    id_smena  integer,
    id_person integer
);

-- A row can neither hold less than nothing nor reserve more than it holds, whatever a client
-- sends; one row per warehouse, item and colour (stock_one_row_per_warehouse_item_colour).
CREATE TABLE stk_stocks.stock (
    id          serial PRIMARY KEY,
    id_stock    t_id,
    id_ii       t_id,
    count       numeric NOT NULL DEFAULT 0
                CONSTRAINT stock_count_not_negative CHECK (count >= 0),
    reserve     numeric NOT NULL DEFAULT 0
                CONSTRAINT stock_reserve_not_negative CHECK (reserve >= 0),
    price       numeric DEFAULT 0,
    gds_price   numeric(15,4),
    job_price   numeric(15,4),
    ral_price   numeric(15,4),
    id_ral      t_id NOT NULL DEFAULT 0,
    id_app_doc  t_id DEFAULT 0,
    id_app_spec t_id DEFAULT 0,
    CONSTRAINT stock_reserve_within_count CHECK (reserve <= count)
);

-- Receipt order numbers come from their own sequence.
CREATE SEQUENCE stk_stocks.stocks_id_seq;
CREATE TABLE stk_stocks.stock_in (
    id            integer NOT NULL DEFAULT nextval('stk_stocks.stocks_id_seq') PRIMARY KEY,
    date_in       date,
    d_datetime    date NOT NULL DEFAULT current_date,
    id_accomp_doc varchar(254),
    id_jur_pers   t_id,
    id_department t_id
);
ALTER SEQUENCE stk_stocks.stocks_id_seq OWNED BY stk_stocks.stock_in.id;

CREATE TABLE stk_stocks.spec_in (
    id               serial PRIMARY KEY,
    id_stock_in      integer,
    id_gds           t_id,
    id_msm           t_id,
    cnt_gds          numeric NOT NULL DEFAULT 0,
    price            numeric(15,4) DEFAULT 0,
    nds              numeric(15,4) DEFAULT 0,
    d_datetime       date NOT NULL DEFAULT current_date,
    accept           boolean NOT NULL DEFAULT false,
    id_app_spec      t_id DEFAULT 0,
    id_purchase_spec t_id NOT NULL DEFAULT 0
);

CREATE TABLE stk_stocks.stock_out (
    id            serial PRIMARY KEY,
    date_out      date,
    d_datetime    timestamp NOT NULL DEFAULT now(),
    id_accomp_doc varchar(254),
    id_jur_pers   t_id,
    id_person     t_id,
    id_department t_id DEFAULT 0
);

CREATE TABLE stk_stocks.spec_out (
    id           serial PRIMARY KEY,
    -- 0 until the line is put on a shipment document
    id_stock_out integer NOT NULL DEFAULT 0,
    id_gds       t_id,
    -- material line: the warehouse, 0 until chosen; shipment line: the customer
    id_stock     t_id NOT NULL DEFAULT 0,
    cnt_gds      numeric NOT NULL DEFAULT 0,
    price        numeric(15,4) DEFAULT 0,
    d_datetime   timestamp NOT NULL DEFAULT now(),
    accept       boolean NOT NULL DEFAULT false,
    id_app_doc   t_id DEFAULT 0,
    id_app_spec  t_id DEFAULT 0,
    so_state     integer NOT NULL DEFAULT 0
);

-- The reservations: which stock rows hold an issue line's reserve, and how much of it. A
-- shipment line's reserve is of finished goods, a material or paint line's of what the shop
-- floor will use; shipping, work records, moving the line to another warehouse, deleting
-- and clearing give back or take exactly these, so a stock row's reserve is always the sum
-- of its reservations: the server checks it at each commit (030_views_functions.sql). No
-- foreign keys: the working tables are emptied one by one, as the other working columns of
-- plain ids are.
CREATE TABLE stk_stocks.spec_out_stock (
    id           serial PRIMARY KEY,
    id_spec_out  integer NOT NULL,
    id_stock_row integer NOT NULL,
    cnt          numeric NOT NULL CHECK (cnt > 0)
);

-- What a work record took from stock: which reservation's stock row gave how much. Deleting
-- the record or clearing its line's work gives back exactly this, whatever the catalogue says
-- of the item's mass by then.
CREATE TABLE accounts_dep.smena_use (
    id           serial PRIMARY KEY,
    id_smena     integer NOT NULL,
    id_spec_out  integer NOT NULL,
    id_stock_row integer NOT NULL,
    cnt          numeric NOT NULL CHECK (cnt > 0)
);

-- Written only by the trigger on stk_stocks.stock.
CREATE TABLE stk_stocks.stk_move (
    id       bigserial PRIMARY KEY,
    id_stock t_id,
    id_ii    t_id,
    d_date   timestamp NOT NULL DEFAULT now(),
    cnt      numeric(15,4) NOT NULL,
    all_cnt  numeric(15,4) NOT NULL,
    s_user   varchar(254) NOT NULL DEFAULT session_user
);

CREATE TABLE stk_purchase.purchase_doc (
    id            serial PRIMARY KEY,
    d_date        timestamp NOT NULL DEFAULT now(),
    d_in          date,
    -- 0 for a request made by production planning until the buyer names a supplier
    id_jur_person t_id NOT NULL DEFAULT 0,
    id_person     t_id,
    id_app_doc    t_id NOT NULL DEFAULT 0,
    id_app_spec   t_id NOT NULL DEFAULT 0
);

CREATE TABLE stk_purchase.purchase_spec (
    id              serial PRIMARY KEY,
    id_purchase_doc integer,
    id_gds          t_id,
    id_item         t_id DEFAULT 0,
    cnt             numeric NOT NULL DEFAULT 0,
    cnt_need        numeric NOT NULL DEFAULT 0,
    gds_price       numeric(15,4) DEFAULT 0,
    state           integer NOT NULL DEFAULT 0,
    accept          boolean NOT NULL DEFAULT false
);

------------------------------------------------------------------ references

-- Header rows the client deletes take their lines with them.
ALTER TABLE mnf_operation.operation ADD FOREIGN KEY (id_proc_tech)
    REFERENCES mnf_proc_tech.proc_tech (id) ON DELETE CASCADE;
ALTER TABLE stk_stocks.spec_in ADD FOREIGN KEY (id_stock_in)
    REFERENCES stk_stocks.stock_in (id) ON DELETE CASCADE;
ALTER TABLE mnf_app.app_spec ADD FOREIGN KEY (id_app_doc)
    REFERENCES mnf_app.app_doc (id) ON DELETE CASCADE;
ALTER TABLE stk_purchase.purchase_spec ADD FOREIGN KEY (id_purchase_doc)
    REFERENCES stk_purchase.purchase_doc (id) ON DELETE CASCADE;

-- Catalogue rows still in use cannot be deleted: the lists join them with inner
-- joins, so a dangling reference would hide work records, stock or processes.
-- (t_id columns that point at integer keys cannot carry a foreign key, numeric
-- against integer; those stay plain indexed columns.)
ALTER TABLE cmn_contractor.person ADD FOREIGN KEY (id_role)
    REFERENCES adm_role.roles (id);
ALTER TABLE mnf_proc_tech.proc_tech ADD FOREIGN KEY (id_inventory_items)
    REFERENCES cmn_inventory_items.inventory_items (id);
ALTER TABLE mnf_proc_tech.proc_tech ADD FOREIGN KEY (id_gds)
    REFERENCES cmn_inventory_items.inventory_items (id);
ALTER TABLE mnf_operation.operation ADD FOREIGN KEY (id_type)
    REFERENCES mnf_operation.operation_type (id);
ALTER TABLE mnf_operation.operation ADD FOREIGN KEY (id_inventory_items)
    REFERENCES cmn_inventory_items.inventory_items (id);
ALTER TABLE accounts_dep.smena ADD FOREIGN KEY (w_id)
    REFERENCES cmn_contractor.person (id);
ALTER TABLE accounts_dep.h_tabel ADD FOREIGN KEY (w_id)
    REFERENCES cmn_contractor.person (id);
ALTER TABLE stk_stocks.stock ADD FOREIGN KEY (id_ii)
    REFERENCES cmn_inventory_items.inventory_items (id);

-- Working rows that name an item, a process or an operation. "No item" and "no colour"
-- are 0, which is the placeholder item, so these columns always point at a real row.
-- They all point from the working data into the catalogues, never back, and none joins
-- two working schemas, so "Очистить базу" can still empty each schema on its own.
ALTER TABLE stk_stocks.stock ADD FOREIGN KEY (id_ral)
    REFERENCES cmn_inventory_items.inventory_items (id);
ALTER TABLE mnf_app.app_spec ADD FOREIGN KEY (id_ii)
    REFERENCES cmn_inventory_items.inventory_items (id);
ALTER TABLE mnf_app.app_spec ADD FOREIGN KEY (id_ral)
    REFERENCES cmn_inventory_items.inventory_items (id);
ALTER TABLE mnf_app.app_spec ADD FOREIGN KEY (id_gds)
    REFERENCES cmn_inventory_items.inventory_items (id);
ALTER TABLE stk_stocks.spec_in ADD FOREIGN KEY (id_gds)
    REFERENCES cmn_inventory_items.inventory_items (id);
ALTER TABLE stk_stocks.spec_out ADD FOREIGN KEY (id_gds)
    REFERENCES cmn_inventory_items.inventory_items (id);
ALTER TABLE stk_purchase.purchase_spec ADD FOREIGN KEY (id_gds)
    REFERENCES cmn_inventory_items.inventory_items (id);
ALTER TABLE accounts_dep.smena ADD FOREIGN KEY (i_id)
    REFERENCES cmn_inventory_items.inventory_items (id);
-- A process whose operations work records name cannot go either: its delete would
-- cascade to them.
ALTER TABLE accounts_dep.smena ADD FOREIGN KEY (o_id)
    REFERENCES mnf_operation.operation (id);
ALTER TABLE mnf_proc_tech.tp_operation ADD FOREIGN KEY (tp_id)
    REFERENCES mnf_proc_tech.proc_tech (id);

--------------------------------------------------------------------- indexes
-- Every reference the lists join or filter on, so they stay quick on large tables.

CREATE INDEX ON cmn_department.department (id_parent);
CREATE INDEX ON cmn_department.department ("type");
-- Stock rows and the movement log name their warehouse by a numeric id (t_id): with this
-- the log is read in its date order with each warehouse looked up once, where the few
-- warehouses were otherwise compared with every entry of the years.
CREATE INDEX department_id_numeric_idx ON cmn_department.department ((id::numeric));
CREATE INDEX ON hrms_staffpos.staffpos (id_department);
CREATE INDEX ON cmn_contractor.person (id_staffpos);
CREATE INDEX ON cmn_contractor.person (id_department);
CREATE INDEX ON cmn_contractor.person (id_role);
CREATE INDEX ON cmn_contractor.person (s_caption);
CREATE INDEX ON cmn_contractor.jur_person (s_caption);
-- Documents name their person and counterparty by a numeric id (t_id) and join on
-- id::numeric. With these the planner knows each id is one row: a list of documents is
-- read in its order with each name looked up once, where it would otherwise hash and
-- sort every document of the years.
CREATE INDEX person_id_numeric_idx ON cmn_contractor.person ((id::numeric));
CREATE INDEX jur_person_id_numeric_idx ON cmn_contractor.jur_person ((id::numeric));
CREATE INDEX ON adm_user.users (id_person);
CREATE INDEX ON cmn_inventory_items.nomenclature (id_department);
CREATE INDEX ON cmn_inventory_items.inventory_items (id_type);
CREATE INDEX ON cmn_inventory_items.inventory_items (id_nom);
CREATE INDEX ON cmn_inventory_items.inventory_items (id_msm);
CREATE INDEX ON cmn_inventory_items.inventory_items (marka);
-- Every document list shows its items by name: with the name in the index, an order of
-- hundreds of lines finds them there instead of reading the whole catalogue.
CREATE INDEX inventory_items_id_marka_idx ON cmn_inventory_items.inventory_items (id) INCLUDE (marka);
CREATE INDEX ON mnf_operation.operation (id_proc_tech, orderby);
CREATE INDEX ON mnf_operation.operation (id_type);
CREATE INDEX ON mnf_operation.operation (id_inventory_items);
CREATE INDEX ON mnf_operation.operation (id_state);
-- A process copy names its operation by a numeric id (t_id): looking it up compares
-- id::numeric, which the primary key cannot serve.
CREATE INDEX operation_id_numeric_idx ON mnf_operation.operation ((id::numeric));
CREATE INDEX ON mnf_proc_tech.proc_tech (id_inventory_items);
CREATE INDEX ON mnf_proc_tech.proc_tech (id_gds);
CREATE INDEX ON mnf_proc_tech.proc_tech (ii_marka);
-- The item lists open in the order of the names as the client sorts them (case-folded,
-- compared by code, empty first): read from this index, their first screen comes at once.
CREATE INDEX inventory_items_name_order_idx ON cmn_inventory_items.inventory_items
    ((lower(marka) COLLATE "C") NULLS FIRST);
CREATE INDEX ON mnf_proc_tech.tp_operation (app_spec_id, orderby);
CREATE INDEX ON mnf_proc_tech.tp_operation (tp_id);
CREATE INDEX ON mnf_proc_tech.tp_operation (operation_id);
CREATE INDEX ON mnf_app.app_doc (id_app_doc);
CREATE INDEX ON mnf_app.app_doc (id_jur_person);
CREATE INDEX ON mnf_app.app_doc (id_person);
CREATE INDEX ON mnf_app.app_doc (d_date);
CREATE INDEX ON mnf_app.app_spec (id_app_doc);
CREATE INDEX ON mnf_app.app_spec (id_ii);
CREATE INDEX ON mnf_app.app_spec (id_ral);
CREATE INDEX ON mnf_app.app_spec (id_gds);
CREATE INDEX ON mnf_app.app_spec (state);
CREATE INDEX ON mnf_app.app_spec (id_stock_in);
-- The lists of lines still to approve and of finished lines still to take into the
-- warehouse stay a few hundred rows while the lines of past years pile up: indexes of
-- just those rows keep them as quick in the fifth year as in the first.
CREATE INDEX app_spec_unaccepted_idx ON mnf_app.app_spec (id_gds) WHERE NOT accept;
CREATE INDEX app_spec_awaiting_stock_idx ON mnf_app.app_spec (state) WHERE accept_stock <> 2;
-- The lines to ship, in their order: the shipment request's candidates read the few of the
-- years' lines that are in stock, first screen first.
CREATE INDEX app_spec_to_ship_idx ON mnf_app.app_spec (id)
    WHERE (state = 3 OR state = 4) AND accept_stock = 2;
-- Nearly every line ends taken into stock, so state and accept_stock counted apart
-- guess the lines awaiting the warehouse several times too many, and the plan then
-- reads the whole item catalogue; counted together the guess is right.
CREATE STATISTICS mnf_app.app_spec_state_accept_stock (mcv) ON state, accept_stock
    FROM mnf_app.app_spec;
-- Work records and receipt lines name their request line by a numeric id (t_id), so the
-- day's journal and a receipt order join the lines on id::numeric, which the primary key
-- cannot serve; the included columns are all those lists read of a line, so a day or an
-- order of hundreds of rows is read from the index alone.
CREATE INDEX app_spec_id_numeric_idx ON mnf_app.app_spec ((id::numeric))
    INCLUDE (id, id_ii, id_ral, id_app_doc);
CREATE INDEX ON accounts_dep.smena (data, smena);
CREATE INDEX ON accounts_dep.smena (w_id, data);
CREATE INDEX ON accounts_dep.smena (i_id);
CREATE INDEX ON accounts_dep.smena (o_id);
CREATE INDEX ON accounts_dep.smena (id_doc);
CREATE INDEX ON accounts_dep.smena (id_doc_item);
CREATE INDEX ON accounts_dep.h_tabel (w_id, smena, year, month);
-- The timesheet reads one month of every worker.
CREATE INDEX h_tabel_month_idx ON accounts_dep.h_tabel (year, month, smena);
-- One timesheet row per worker, shift and month, whichever workstation writes it first.
ALTER TABLE accounts_dep.h_tabel ADD CONSTRAINT h_tabel_cell_key UNIQUE (w_id, smena, month, year);
CREATE INDEX ON accounts_dep.person_temp (id_smena);
CREATE INDEX ON accounts_dep.person_temp (id_person);
CREATE INDEX ON stk_stocks.stock (id_ii, id_stock);
-- Actions making a missing row hold its item first, so two workstations receiving the same
-- new item wait for each other instead of meeting here.
CREATE UNIQUE INDEX stock_one_row_per_warehouse_item_colour
    ON stk_stocks.stock (id_stock, id_ii, id_ral);
CREATE INDEX ON stk_stocks.stock (id_stock);
CREATE INDEX ON stk_stocks.stock (id_ral);
CREATE INDEX ON stk_stocks.stock (id_app_spec);
CREATE INDEX ON stk_stocks.stock_in (id_jur_pers);
CREATE INDEX ON stk_stocks.stock_in (id_department);
CREATE INDEX ON stk_stocks.spec_in (id_stock_in);
-- The receipt orders count each order's lines not yet accepted: only those are indexed,
-- so the count does not read the accepted lines of every order.
CREATE INDEX spec_in_unaccepted_idx ON stk_stocks.spec_in (id_stock_in) WHERE NOT accept;
CREATE INDEX ON stk_stocks.spec_in (id_gds);
CREATE INDEX ON stk_stocks.spec_in (id_app_spec);
CREATE INDEX ON stk_stocks.spec_in (id_purchase_spec);
CREATE INDEX ON stk_stocks.stock_out (id_jur_pers);
CREATE INDEX ON stk_stocks.stock_out (id_person);
CREATE INDEX ON stk_stocks.spec_out (id_stock_out);
CREATE INDEX ON stk_stocks.spec_out (id_gds);
CREATE INDEX ON stk_stocks.spec_out (id_stock);
CREATE INDEX ON stk_stocks.spec_out (id_app_doc);
CREATE INDEX ON stk_stocks.spec_out (id_app_spec);
-- One reservation per line and stock row: giving back adds to it.
CREATE UNIQUE INDEX spec_out_stock_line_row_key
    ON stk_stocks.spec_out_stock (id_spec_out, id_stock_row);
CREATE INDEX ON stk_stocks.spec_out_stock (id_stock_row);
CREATE INDEX ON accounts_dep.smena_use (id_smena);
CREATE INDEX ON stk_stocks.stk_move (id_stock);
CREATE INDEX ON stk_stocks.stk_move (id_ii);
CREATE INDEX ON stk_stocks.stk_move (d_date);
CREATE INDEX ON stk_purchase.purchase_doc (id_app_doc);
CREATE INDEX ON stk_purchase.purchase_doc (id_jur_person);
CREATE INDEX ON stk_purchase.purchase_doc (id_person);
-- Each purchase request's total is summed from its lines in the index alone.
CREATE INDEX purchase_spec_doc_total_idx ON stk_purchase.purchase_spec (id_purchase_doc)
    INCLUDE (gds_price, cnt);
CREATE INDEX ON stk_purchase.purchase_spec (id_gds);
-- The lines being bought are a handful among every line ever received.
CREATE INDEX purchase_spec_open_idx ON stk_purchase.purchase_spec (state) WHERE state <> 2;

-- A request line has at most one blanks request and one purchase request, also when two
-- workstations ask for it at the same moment.
CREATE UNIQUE INDEX app_doc_one_blanks_request_per_line
    ON mnf_app.app_doc (id_app_spec) WHERE id_app_spec <> 0;
CREATE UNIQUE INDEX purchase_doc_one_request_per_line
    ON stk_purchase.purchase_doc (id_app_spec) WHERE id_app_spec <> 0;
