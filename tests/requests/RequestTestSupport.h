#pragma once

#include "AppFixture.h"

#include <QString>
#include <db/Connection.h>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

class TForm41;

// The demo plant with one customer request whose three lines are drawn up; decimal numbers
// go into SQL with a point.
class RequestTest : public DemoAppTest {
protected:
    void SetUp() override;

    qint64 itemId(const QString& marka);
    // The demo plant's customer request.
    qint64 demoRequest();
    // A customer request of counterparty `partner` made by `login`'s person.
    qint64 addRequest(const QString& partner, const QString& login, const QString& mnf,
                      const QString& out);
    qint64 addLine(qint64 request, const QString& marka, int state = 0);
    // A blanks request made for a line, as taking it into work with too little stock does.
    void addBlanksRequest(qint64 request, qint64 line);
    void addPurchaseRequest(qint64 request, qint64 line);

    // The request list as the main menu opens it.
    void inRequestList(std::function<void(TForm41&)> script);
};

// An action run on another workstation in a thread of its own, which may wait for locks.
class Elsewhere {
public:
    Elsewhere(const QString& database, std::function<void(db::Connection&)> action);
    ~Elsewhere();
    // Waits for the action; rethrows what it threw.
    void finish();

private:
    std::thread thread_;
    std::exception_ptr error_;
    bool joined_ = false;
};
