/*
 * Shows the tools form as a Qt dialog while its state lives in form_, whose SControle records
 * describe the controls. The constructor makes one widget per record through CriarWidget, then
 * adds the OK/Cancelar strip. From then on a user action goes to form_ under the control's name,
 * form_ updates its records, and Sincronizar copies them back to the widgets, so a widget's own
 * state does not last if the record disagrees. The key filter puts a check in front of typing in
 * chosen edits. The drawing functions at the end paint the small load and support pictures that
 * CriarWidget places on the controls.
 */
#include "F_FerramentasJanela.h"
#include "Aplicacao.h"

#include "Arquivos.h"
#include "C_Modelo.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoQt.h"
#include "Ui.h"
#include "FormularioQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The low byte is red, the next green and the third blue: 0x0000FF gives pure red and 0xFF0000
// pure blue. The top byte is ignored.
QColor CorDe(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

QString TextoDoControle(const SControle& c) {
    return c.Fonte == FonteControle::Simbolo ? plat::SimboloParaQString(c.Texto) : plat::AnsiParaQString(c.Texto);
}

} // namespace

// The order matters: the work area reaches form_ before its records are read, and the strip with
// its two buttons must exist before the final Sincronizar, which positions them.
TJanelaFerramentas::TJanelaFerramentas(QWidget* dono) : QDialog(dono) {
    setObjectName("Frm_Ferramentas");
    plat::MarcarObjetoDoHost(this);
    // This call replaces the whole set of flags, so Qt::Dialog has to be listed again beside the
    // hints.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    QFont fonte(QStringLiteral("Segoe UI"));
    fonte.setPointSize(8);
    setFont(fonte);
    const std::string icone = plat::JuntarCaminho(plat::PastaPrograma(), "Imagens/icone.ico");
    if (plat::ArquivoExiste(icone))
        setWindowIcon(QIcon(plat::CaminhoParaQString(icone)));
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        form_.AreaTrabalhoLargura = area.width();
        form_.AreaTrabalhoAltura = area.height();
    }

    // A record must come after its parent's record, because CriarWidget looks the parent up among
    // the widgets already made and falls back to the dialog when it is not there.
    for (const SControle& c : form_.Controles()) CriarWidget(c);

    Panel6 = new QWidget(this);
    Panel6->setObjectName("Panel6");
    Btn_OK = new QPushButton(plat::AnsiParaQString("&OK"), Panel6);
    Btn_OK->setObjectName("Btn_OK");
    Btn_OK->setDefault(true);
    Btn_Cancel = new QPushButton(plat::AnsiParaQString("&Cancelar"), Panel6);
    Btn_Cancel->setObjectName("Btn_Cancel");
    for (QPushButton* b : {Btn_OK, Btn_Cancel}) b->resize(75, 25);
    // A refusal from the form keeps the dialog open, and the widgets are refreshed because the
    // handler may have changed the records.
    connect(Btn_OK, &QPushButton::clicked, this, [this] {
        if (form_.Btn_OKClick())
            accept();
        else
            Sincronizar();
    });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] {
        form_.Btn_CancelClick();
        reject();
    });

    form_.DefinirJanela(this);
    form_.Dimensionar = [](CModelo& modelo, int modo) { return modelo.Dimensionar(modo); };
    // The global points at a member of this dialog, so it must not outlive it; the destructor
    // takes care of that.
    Frm_Ferramentas = &form_;
    Sincronizar();
}

// The pointer is cleared only if it still refers to this dialog's form, so a dialog opened later
// keeps its own registration when this one is destroyed.
TJanelaFerramentas::~TJanelaFerramentas() {
    if (Frm_Ferramentas == &form_) Frm_Ferramentas = nullptr;
}

QWidget* TJanelaFerramentas::Widget(const std::string& nome) const {
    const auto it = widgets_.find(nome);
    return it == widgets_.end() ? nullptr : it->second;
}

// Makes the widget for one record and wires its signals. Position, visibility and enabled state
// are left to Sincronizar. Group titles, push button captions, radio group entries and list items
// are read here only, so later changes to them in a record do not reach the screen.
void TJanelaFerramentas::CriarWidget(const SControle& c) {
    QWidget* pai = c.Pai.empty() ? this : Widget(c.Pai);
    if (!pai) pai = this;
    // The handlers capture this copy of the name and not the record, so they stay valid whatever
    // happens to the reference after the call returns.
    const std::string nome = c.Nome;
    const auto clicar = [this, nome] {
        form_.Clicar(nome);
        Sincronizar();
    };
    QWidget* w = nullptr;
    switch (c.Tipo) {
    case TipoControle::Painel:
        w = new QWidget(pai);
        break;
    case TipoControle::Grupo:
        w = new QGroupBox(plat::AnsiParaQString(c.Texto), pai);
        break;
    case TipoControle::Rotulo:
        w = new QLabel(pai);
        break;
    case TipoControle::Edit: {
        auto* e = new QLineEdit(pai);
        if (c.Filtro) e->installEventFilter(this);
        // textEdited is not emitted by setText, so the text that Sincronizar writes does not come
        // back here as if it had been typed.
        connect(e, &QLineEdit::textEdited, this, [this, nome](const QString& t) {
            form_.Digitar(nome, plat::QStringParaAnsi(t));
            Sincronizar();
        });
        w = e;
        break;
    }
    case TipoControle::Caixa:
    case TipoControle::Radio: {
        QAbstractButton* b = c.Tipo == TipoControle::Caixa ? static_cast<QAbstractButton*>(new QCheckBox(pai))
                                                            : new QRadioButton(pai);
        b->setAutoExclusive(false); // the form's records decide which radio is ticked
        // Qt has already toggled the button when clicked arrives; Sincronizar then sets it to what
        // the record says. setChecked does not emit clicked, so this does not loop.
        connect(b, &QAbstractButton::clicked, this, clicar);
        w = b;
        break;
    }
    case TipoControle::GrupoRadio: {
        auto* g = new QGroupBox(plat::AnsiParaQString(c.Texto), pai);
        auto* layout = new QVBoxLayout(g);
        for (std::size_t i = 0; i < c.Itens.size(); ++i) {
            auto* r = new QRadioButton(plat::AnsiParaQString(c.Itens[i]), g);
            r->setAutoExclusive(false);
            layout->addWidget(r);
            // The captured index is the entry's position in Itens. Sincronizar relies on the
            // radios being created in that same order when it ticks the one matching Indice.
            connect(r, &QRadioButton::clicked, this, [this, nome, i] {
                form_.Escolher(nome, static_cast<int>(i));
                Sincronizar();
            });
        }
        w = g;
        break;
    }
    case TipoControle::Botao: {
        auto* b = new QPushButton(plat::AnsiParaQString(c.Texto), pai);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, clicar);
        w = b;
        break;
    }
    case TipoControle::Simbolo: {
        auto* b = new QToolButton(pai);
        b->setIcon(QIcon(QPixmap::fromImage(DesenharSimboloApoio(c.Tag))));
        // The icon is 6 pixels smaller than the button each way, which leaves a 3 pixel margin on
        // each side.
        b->setIconSize(QSize(c.Width - 6, c.Height - 6));
        connect(b, &QToolButton::clicked, this, clicar);
        w = b;
        break;
    }
    case TipoControle::Lista: {
        auto* l = new QComboBox(pai);
        for (const std::string& item : c.Itens) l->addItem(plat::AnsiParaQString(item));
        // activated reports only the user's choice, so setCurrentIndex in Sincronizar does not
        // trigger it.
        connect(l, &QComboBox::activated, this, [this, nome](int i) {
            form_.Escolher(nome, i);
            Sincronizar();
        });
        w = l;
        break;
    }
    case TipoControle::Imagem: {
        auto* l = new QLabel(pai);
        l->setAlignment(Qt::AlignCenter);
        // The picture number is read from the control's name, starting at its ninth character. A
        // name without a number there makes std::stoi or substr throw, so keep the pattern when
        // renaming such a control.
        l->setPixmap(QPixmap::fromImage(DesenharFormaCarga(std::stoi(nome.substr(8)))));
        w = l;
        break;
    }
    case TipoControle::Giro: {
        w = new QWidget(pai);
        auto* layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The up arrow is created first so that the layout puts it on top; the flag passed to the
        // form is true for down. The object names are fixed, which suits a single control of this
        // kind.
        for (const bool abaixo : {false, true}) {
            auto* seta = new QToolButton(w);
            seta->setObjectName(abaixo ? "CSpinButton1_Baixo" : "CSpinButton1_Cima");
            seta->setArrowType(abaixo ? Qt::DownArrow : Qt::UpArrow);
            seta->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            layout->addWidget(seta);
            connect(seta, &QToolButton::clicked, this, [this, abaixo] {
                form_.CSpinButton1Click(abaixo);
                Sincronizar();
            });
        }
        break;
    }
    }
    // Each kind of control needs a case above that sets w, since it is used from here on without a
    // check. The object name must equal the record's name because eventFilter turns it back into
    // the key it passes to Digitar.
    w->setObjectName(plat::AnsiParaQString(nome.c_str()));
    if (!c.Dica.empty()) w->setToolTip(plat::AnsiParaQString(c.Dica));
    if (c.Fonte == FonteControle::Negrito) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
    } else if (c.Fonte == FonteControle::Arial) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(7);
        w->setFont(f);
    }
    // Zero means no colour of its own and leaves the palette alone. Both roles are set because
    // labels draw with WindowText and push buttons with ButtonText.
    if (c.CorTexto) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, CorDe(c.CorTexto));
        p.setColor(QPalette::ButtonText, CorDe(c.CorTexto));
        w->setPalette(p);
    }
    // Names must be unique: a second record with the same name would take over the entry, and the
    // first widget would no longer be found.
    widgets_[nome] = w;
}

// Copies the form's records, caption, size and position to the widgets, one way only. Call it
// after anything that may change form_. The flag turns a nested call, made while the copy is
// running, into a no-op.
void TJanelaFerramentas::Sincronizar() {
    if (sincronizando_) return;
    sincronizando_ = true;
    const int altura = form_.ClientHeight - TFrm_Ferramentas::AlturaPanel6;
    for (const SControle& c : form_.Controles()) {
        QWidget* w = Widget(c.Nome);
        if (!w) continue;
        if (c.Tipo == TipoControle::Painel) {
            // Eight panels fill the client area; the other three keep their size.
            const bool proprio = c.Nome == "Pnl_Renum" || c.Nome == "pnl_trav" || c.Nome == "Pnl_RelDim";
            // The filling panels share one rectangle above the button strip, so the Visivel flag
            // decides which of them is seen.
            w->setGeometry(proprio ? QRect(c.Left, c.Top, c.Width, c.Height) : QRect(0, 0, form_.ClientWidth, altura));
        } else if (c.Tipo == TipoControle::Rotulo) {
            static_cast<QLabel*>(w)->setText(TextoDoControle(c));
            // Labels take the size of their text; the record's width and height are not used for
            // them.
            w->adjustSize();
            w->move(c.Left, c.Top);
        } else {
            w->setGeometry(c.Left, c.Top, c.Width, c.Height);
        }
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            const QString t = plat::AnsiParaQString(c.Texto);
            // Writing only on a difference matters while the user types: setText moves the caret
            // to the end and drops the selection, which would disturb editing in the middle of the
            // text.
            if (e->text() != t) e->setText(t);
            QPalette p = e->palette();
            // The colour is set for the disabled and inactive groups too, so the record's
            // background shows whatever the state of the edit.
            for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                p.setColor(g, QPalette::Base, CorDe(c.CorFundo));
            e->setPalette(p);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w);
                   b && (c.Tipo == TipoControle::Caixa || c.Tipo == TipoControle::Radio)) {
            // The kind is checked as well as the cast because push buttons and symbol buttons are
            // also QAbstractButtons, and their records carry no tick to show.
            b->setText(TextoDoControle(c));
            b->setChecked(c.Marcado);
        } else if (auto* l = qobject_cast<QComboBox*>(w)) {
            if (l->currentIndex() != c.Indice) l->setCurrentIndex(c.Indice);
        } else if (c.Tipo == TipoControle::GrupoRadio) {
            const auto radios = w->findChildren<QRadioButton*>();
            for (int i = 0; i < radios.size(); ++i) radios[i]->setChecked(i == c.Indice);
        }
        w->setEnabled(c.Habilitado);
        w->setVisible(c.Visivel);
    }
    setWindowTitle(plat::AnsiParaQString(form_.Caption));
    setFixedSize(form_.ClientWidth, form_.ClientHeight);
    // The form's position is applied only while the dialog is hidden; otherwise each click or
    // keystroke would pull back a window the user has dragged.
    if (!isVisible()) move(form_.Left, form_.Top);
    Panel6->setGeometry(0, form_.ClientHeight - TFrm_Ferramentas::AlturaPanel6, form_.ClientWidth,
                        TFrm_Ferramentas::AlturaPanel6);
    PosicionarBotoes();
    sincronizando_ = false;
}

void TJanelaFerramentas::PosicionarBotoes() {
    // OK ends 4 pixels left of the strip's middle, Cancelar starts 4 pixels right of it.
    const int meio = Panel6->width() / 2;
    // With a strip 400 wide the middle is 200: OK, 75 wide, starts at 121 and ends at 196, and
    // Cancelar starts at 204.
    Btn_OK->move(meio - 4 - Btn_OK->width(), 3);
    Btn_Cancel->move(meio + 4, 3);
}

void TJanelaFerramentas::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Resize events are ignored until the constructor has made the strip.
    if (Panel6) {
        Panel6->setGeometry(0, height() - TFrm_Ferramentas::AlturaPanel6, width(), TFrm_Ferramentas::AlturaPanel6);
        PosicionarBotoes();
    }
}

int TJanelaFerramentas::ExecutarModal() {
    // Brings the widgets up to date with changes made to form_ since construction, before the
    // dialog is shown.
    Sincronizar();
    move(form_.Left, form_.Top);
    return plat::ExecutarModal(*this);
}

// Checks typed characters before the edit sees them. Returning true swallows the key; falling
// through to the base class lets the edit handle it normally.
bool TJanelaFerramentas::eventFilter(QObject* objeto, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* edit = qobject_cast<QLineEdit*>(objeto);
        const auto* tecla = static_cast<QKeyEvent*>(e);
        const std::string texto = plat::QStringParaAnsi(tecla->text());
        // Only single printable characters are checked. Arrows produce no text, and Backspace and
        // Delete give control codes, so editing keys pass through.
        if (edit && texto.size() == 1 && static_cast<unsigned char>(texto[0]) >= 0x20 && texto[0] != 0x7F) {
            const char aceito = TFrm_Ferramentas::OnEdts_KeyPress(texto[0]);
            if (aceito == 0) {
                QApplication::beep();
                return true;
            }
            if (aceito != texto[0]) { // the comma goes in as the decimal point
                // The replacement goes in at the caret, over any selection. The form then receives
                // the edit's whole text, and returning true keeps the original character from
                // being added as well.
                edit->insert(plat::AnsiParaQString(std::string_view(&aceito, 1)));
                form_.Digitar(plat::QStringParaAnsi(edit->objectName()), plat::QStringParaAnsi(edit->text()));
                Sincronizar();
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, e);
}

// ---- Pictures

namespace {

// A bar from Xi (lower left) to Xf (upper right) with its end labels.
void DesenharBarra(QPainter& p, QPointF xi, QPointF xf) {
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(xi, xf);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawEllipse(xi, 2, 2);
    p.drawEllipse(xf, 2, 2);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(9);
    p.setFont(f);
    // Image y grows downwards, so the positive offsets put both labels below their ends of the
    // bar.
    p.drawText(QPointF(xi.x() - 3, xi.y() + 11), QStringLiteral("Xi"));
    p.drawText(QPointF(xf.x() - 6, xf.y() + 12), QStringLiteral("Xf"));
}

// An arrow from `de` to `para` with its head at `para`.
void Seta(QPainter& p, QPointF de, QPointF para) {
    p.setPen(QPen(QColor(200, 0, 0), 1));
    p.drawLine(de, para);
    const QPointF d = para - de;
    const double n = std::hypot(d.x(), d.y());
    // A shaft shorter than one pixel gets no head, which also avoids dividing by a length near
    // zero below.
    if (n < 1) return;
    // u points along the arrow and v across it, so the head is 4 long and 4 wide. From (50,20) to
    // (50,34), u is (0,1), v is (-1,0) and the head's back corners are (48,30) and (52,30).
    const QPointF u = d / n, v(-u.y(), u.x());
    QPolygonF cabeca;
    cabeca << para << para - u * 4 + v * 2 << para - u * 4 - v * 2;
    p.setBrush(QColor(200, 0, 0));
    p.drawPolygon(cabeca);
}

} // namespace

QImage DesenharFormaCarga(int forma) {
    QImage img(103, 72, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF xi(12, 60), xf(92, 34);
    // Forms 1 to 3 are uniform loads and 4 to 6 repeat the same directions with a varying load.
    // Form 5 gives (5 - 1) % 3 = 1 and is at least 4, so it is a varying load over the projection.
    const int tipo = (forma - 1) % 3;      // 0 along the bar, 1 projection, 2 local direction
    const bool variavel = forma >= 4;      // from qi to qf
    const int setas = 6;
    // A varying load grows from 8 pixels at Xi to 22 at Xf, while a uniform one stays at 14. The
    // loop below runs to i equal to setas, so seven arrows are drawn, one at each end of the bar.
    auto altura = [&](double t) { return variavel ? 8.0 + 14.0 * t : 14.0; };
    QPolygonF linhaCarga;
    for (int i = 0; i <= setas; ++i) {
        const double t = static_cast<double>(i) / setas;
        const QPointF naBarra = xi + (xf - xi) * t;
        QPointF base, topo;
        if (tipo == 2) {
            // Perpendicular to the bar: the local direction.
            const QPointF d = xf - xi;
            const double n = std::hypot(d.x(), d.y());
            // With d = (80,-26) and n about 84.1, the normal is about (-0.31,-0.95), which points
            // up and to the left, so the load sits above the bar.
            const QPointF normal(d.y() / n, -d.x() / n);
            base = naBarra;
            topo = naBarra + normal * altura(t);
        } else if (tipo == 1) {
            // Over the horizontal projection: the load line is level above the bar.
            base = naBarra;
            // Tails are measured from Xf's height and not from the bar. For a uniform load they
            // all lie at 34 - 4 - 14 = 16, so the arrows shorten from 44 pixels at Xi to 18 at Xf.
            topo = QPointF(naBarra.x(), xf.y() - 4 - altura(t));
        } else {
            base = naBarra;
            // Lengths are measured from the bar itself, so a uniform load line runs parallel to
            // it.
            topo = QPointF(naBarra.x(), naBarra.y() - altura(t));
        }
        Seta(p, topo, base);
        linhaCarga << topo;
    }
    p.setPen(QPen(QColor(200, 0, 0), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(linhaCarga);
    // The bar is drawn after the arrows so that it lies over their tips.
    DesenharBarra(p, xi, xf);
    if (tipo == 2) {
        // Local axes under the bar: x along it, y across it.
        const QPointF d = xf - xi;
        const QPointF u = d / std::hypot(d.x(), d.y());
        const QPointF normal(u.y(), -u.x());
        // The origin is a little past mid-bar and 9 pixels to the side away from the load, at
        // about (59,54), clear of the arrows.
        const QPointF o = xi + d * 0.55 - normal * 9;
        p.setPen(QPen(QColor(0, 0, 200), 1));
        p.drawLine(o, o + u * 12);
        p.drawLine(o, o - normal * 8);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(8);
        p.setFont(f);
        p.drawText(o + u * 13 + QPointF(0, 3), QStringLiteral("x"));
        p.drawText(o - normal * 9 + QPointF(-2, 6), QStringLiteral("y"));
    }
    p.setPen(Qt::black);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(9);
    f.setItalic(true);
    p.setFont(f);
    const QPointF inicio = linhaCarga.first(), fim = linhaCarga.last();
    if (variavel) {
        p.drawText(inicio + QPointF(-10, -3), QStringLiteral("qi"));
        p.drawText(fim + QPointF(-4, -3), QStringLiteral("qf"));
    } else {
        // The tails are stored from Xi to Xf, so index 3 of the seven is the middle arrow.
        const QPointF meio = linhaCarga[setas / 2];
        p.drawText(meio + QPointF(-3, -3), QStringLiteral("q"));
    }
    return img;
}

// Type 0 is the fixed block and 2 the roller; any other value draws the plain triangle on the
// ground. The node circle reaches down to y = 10, where the block and the triangle's tip begin.
QImage DesenharSimboloApoio(int tipo) {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    // The node on top.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 7), 3, 3);
    if (tipo == 0) {
        // Fixed: a block with hatching.
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(QRectF(6, 10, 20, 8));
        p.drawLine(QPointF(3, 22), QPointF(29, 22));
        for (int x = 5; x <= 27; x += 5) p.drawLine(QPointF(x, 22), QPointF(x - 4, 28));
        return img;
    }
    QPolygonF triangulo;
    triangulo << QPointF(16, 10) << QPointF(8, 21) << QPointF(24, 21);
    p.setBrush(QColor(160, 160, 160));
    p.drawPolygon(triangulo);
    // The ground line lies just under the triangle's base at 21. For the roller it drops to 27,
    // because the wheels reach 24 + 2.5 = 26.5; the hatching then ends at 31, still inside the 32
    // pixel picture.
    double chao = 23;
    if (tipo == 2) {
        // Roller: two wheels under the triangle.
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(11, 24), 2.5, 2.5);
        p.drawEllipse(QPointF(21, 24), 2.5, 2.5);
        chao = 27;
    }
    p.drawLine(QPointF(3, chao), QPointF(29, chao));
    for (int x = 5; x <= 27; x += 5) p.drawLine(QPointF(x, chao), QPointF(x - 3, chao + 4));
    return img;
}
