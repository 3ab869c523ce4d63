#pragma once

namespace db {
class Connection;
}

// Work for the run on top of the demo plant: many customer requests waiting to be taken
// into work, and supplier deliveries waiting to be counted in, so that every action always
// finds candidates and stock keeps flowing in while the lines take it out.
void addStressWork(db::Connection& connection, int requests, int deliveries);
