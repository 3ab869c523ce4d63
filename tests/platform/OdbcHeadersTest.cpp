// Windows reach the database through db:: alone: the headers they include must not bring
// the ODBC headers along (only the db library's sources use them).
#include <data/TDataModule6.h>
#include <db/Command.h>
#include <db/Connection.h>
#include <db/Error.h>
#include <db/Query.h>
#include <db/Table.h>

#if defined(SQL_SUCCESS) || defined(SQL_NULL_HDBC) || defined(SQL_ATTR_AUTOCOMMIT)
#error "a header of the db library or the data module includes the ODBC headers"
#endif
