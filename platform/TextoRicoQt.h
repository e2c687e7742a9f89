#pragma once
// The rich-text document on the toolkit's text document: for showing, editing, printing and
// previewing.
#include "TextoRico.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>

#include <functional>

namespace plat {

// Fills a QTextDocument for showing, editing, printing and previewing. Every run and block
// carries its style's number, so that an edited document reads back with its styles.
void PreencherQTextDocument(const DocumentoRico& doc, QTextDocument& destino);
// The document as edited: the style sheets of `base` (with styles added for text that came
// in without one, e.g. pasted), its paragraphs, rules, pictures, tables and checkpoints.
DocumentoRico LerQTextDocument(const QTextDocument& origem, const DocumentoRico& base);
// Style numbers carried by the Qt formats (-1 when none).
int EstiloTextoDoFormato(const QTextCharFormat& f);
int EstiloParagrafoDoFormato(const QTextBlockFormat& f);
// The style of a Qt format: the number it carries, else a style with its looks (found or
// added as a style of an edit).
int EstiloTextoDe(DocumentoRico& doc, const QTextCharFormat& f);
int EstiloParagrafoDe(DocumentoRico& doc, const QTextBlockFormat& f);
QTextCharFormat FormatoEstiloTexto(const DocumentoRico& doc, int estilo);
QTextBlockFormat FormatoEstiloParagrafo(const DocumentoRico& doc, int estilo);

} // namespace plat
