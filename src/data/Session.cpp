/*
 * Session state lives in one static object. rightsOf maps three named logins to Clerk and one to
 * ReadOnly, and any other login to Full. startSession reads the user row and fills every field
 * except the build stamp.
 */
#include "Session.h"

#include <data/TDataModule6.h>

namespace app {

Rights rightsOf(const QString& login)
{
    if (login == QLatin1String("econom"))
        return Rights::ReadOnly;
    if (login == QLatin1String("zulmira") || login == QLatin1String("kestova")
        || login == QLatin1String("brandik"))
        return Rights::Clerk;
    return Rights::Full;
}

Session& session()
{
    static Session current;
    return current;
}

void resetSession()
{
    session() = Session{};
}

void startSession(const QString& login)
{
    db::Query* user = DataModule6->user;
    user->Close();
    user->setParam(QStringLiteral("s_name"), login);
    user->Open();
    Session& s = session();
    s.login = login;
    // With no user row, both ids are 0, but the rights still come from the login.
    s.userId = user->IsEmpty() ? 0 : user->FieldByName(QStringLiteral("id")).asInt();
    s.personId = user->IsEmpty() ? 0 : user->FieldByName(QStringLiteral("id_person")).asInt();
    s.rights = rightsOf(login);
}

}  // namespace app
