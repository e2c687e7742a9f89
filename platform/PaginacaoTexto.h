#pragma once
// Paper: a rich-text document laid out on pages, for the print and for the paged RTF.
#include "TextoRico.h"

#include <QSizeF>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

// On a document laid out in pages (its page size set), places the page breaks that keep together
// what paper must not part: a heading (a block that starts with a run in a style `titulo`
// accepts) never ends a page, but starts the page of the text, table data or sub-heading it
// leads to; a table's header rows stay with its first row, and the rows tied to the next (the
// lines of one item) stay together when one page can hold them, the header rows repeated atop a
// page a table goes on to. All of one layout's breaks are placed in one walk down its pages, and
// the next layout confirms them; a break already there (the measure's, an earlier walk's) that
// parts a chain of headings from what it leads to is taken out. Before the keep rules, each layout is rid of what paper must never
// show: a line over a page's foot (moved to the next page's top), a page of blank lines and rules
// alone (they take no height there), a page of nothing (its break taken out); no break is placed
// under nothing but blank lines on a page. False when, after a bounded number of such passes, the
// layout still holds a fault: it then stands as it is, none of its text lost.
bool ManterTitulosComOSeguinte(QTextDocument& doc, const std::function<bool(int estiloTexto)>& titulo);
// The document laid out for paper on pages of `paginaMm` (the printable area, millimetres; the
// document's sizes are pixels at 96 per inch), with no margin of its own. With `titulo`, its pages
// are placed from the fonts' measures with the rules of ManterTitulosComOSeguinte, each table cut
// into a table per page under its header rows (a report's table stays one table, its lines stacked
// in a row per page as the screen shows them), and ManterTitulosComOSeguinte mends what the
// measure missed; without `titulo`, the plain pages, a row per line, rid of the same faults of
// paper. Either way the blank lines and rules a document ends with are left out: they print
// nothing, and one that the last page's foot pushes on would print a sheet of its own.
std::unique_ptr<QTextDocument> DocumentoEmPaginas(const DocumentoRico& doc, QSizeF paginaMm,
                                                  const std::function<bool(int estiloTexto)>& titulo);

// The document as RTF for paper (A4 with the RTF margins): its tables within the page's width, a
// row per line under their header rows, laid out here from the fonts' measures (as the toolkit
// would lay them out) on pages a little shorter than the file's, which the file then breaks where
// we did (a table going on under its header rows again), so that another word processor, whose
// lines are never much taller than ours, breaks there too; headings and the lines of one item stay
// with what follows, and no break is written under nothing but blank lines on a page, nor before
// the blank lines a document ends with.
std::string GravarRtfEmPaginas(const DocumentoRico& doc, const std::function<bool(int estiloTexto)>& titulo);
bool SalvarRtfEmPaginas(std::string_view caminhoAnsi, const DocumentoRico& doc,
                        const std::function<bool(int estiloTexto)>& titulo);

} // namespace plat
