#pragma once

#include <QIcon>
#include <QString>

// How the main window's models write their values: numbers with the configured decimals,
// dates in the program's short date form (yyyy-mm-dd), and the small images of the trees
// and lists.

QString NumberText(double value);
// A day count since 1899-12-30 as the program's short date.
QString ShortDateText(double days);

enum class ListImage { Category, Goods, Inbound, Outbound, CompanyGroup, Company, Document };
QIcon ListIcon(ListImage image);
