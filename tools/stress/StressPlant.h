#pragma once

namespace db {
class Connection;
}

// Work for the run on top of the demo plant: many customer requests waiting to be taken into
// work (and some too large for the stock, which planners order blanks and purchases for),
// supplier deliveries waiting to be counted in, purchase requests with lines at each step,
// and the empty receipt orders and shipment requests the storekeepers' windows would make, so
// that every action always finds candidates and stock keeps flowing in while the lines take
// it out.
void addStressWork(db::Connection& connection, int requests, int deliveries);

// The run's own records in schema "stress" of the throw-away database: the ledger of attempts,
// the row limits of the acts, and a tag column on public.action_done and on the tables whose
// rows the acts make. The tag defaults to the session's setting "kirno_stress.tag", which a
// workstation sets to the attempt it is making: what an action commits carries it.
void prepareRunRecords(db::Connection& connection);
