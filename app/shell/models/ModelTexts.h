#pragma once

#include <QIcon>
#include <QString>

// How the main window's models write their values: numbers with the configured decimals,
// dates in the desktop's short date format, and the small images of the trees and lists.

QString NumberText(double value);
// A day count since 1899-12-30 as the desktop's short date.
QString ShortDateText(double days);

enum class ListImage { Category, Goods, Inbound, Outbound, CompanyGroup, Company, Document };
QIcon ListIcon(ListImage image);
