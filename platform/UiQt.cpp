/*
 * Shows modal Qt dialogs and turns their answers back into the program's own values. Each service
 * call goes through NaThreadDaInterface, which runs its lambda on the interface thread while the
 * caller waits, so the lambdas may capture arguments by reference. Text crosses between
 * Windows-1252 and QString inside those lambdas. The open and save dialogs share one routine,
 * which loops until it has a usable name or a cancel. InstalarServicosDaTela registers the whole,
 * with a test that withholds this interface where no real screen exists.
 */
#include "UiQt.h"

#include "AreaTransferenciaQt.h"
#include "Texto.h"
#include "TextoQt.h"
#include "Thread.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <type_traits>

namespace plat {

namespace {

// Widgets live on the user-interface thread; a call from another thread is run there and
// waited for. A plug-in's thread served while that thread is in the plug-in's code can show
// no window: it gets the answer of a closed one.
template <class F> auto NaThreadDaInterface(F&& f) -> decltype(f()) {
    // The value-initialized result stands for the dismissed window, such as an empty optional or a
    // zero, so each lambda's return type must be default-constructible.
    if (ServidoForaDaInterface()) return decltype(f())();
    return ExecutarNaThreadInterface(std::forward<F>(f));
}

// Null when none of the application's windows is active; the dialog then opens without a parent.
QWidget* JanelaPai() {
    return QApplication::activeWindow();
}

QString Legenda(std::string_view titulo) {
    return AnsiParaQString(titulo.empty() ? std::string_view(TituloAplicacao()) : titulo);
}

QMessageBox::StandardButton BotaoQt(Botao b) {
    switch (b) {
    case IDOK:
        return QMessageBox::Ok;
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDABORT:
        return QMessageBox::Abort;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDIGNORE:
        return QMessageBox::Ignore;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    case IDNENHUM:
        break;
    }
    return QMessageBox::NoButton;
}

// Captions of the buttons as the Portuguese system shows them.
const char* TextoBotao(Botao b) {
    switch (b) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancelar";
    case IDABORT:
        return "&Anular";
    case IDRETRY:
        return "&Repetir";
    case IDIGNORE:
        return "&Ignorar";
    case IDYES:
        return "&Sim";
    case IDNO:
        return "&Não";
    case IDNENHUM:
        break;
    }
    return "";
}

QMessageBox::Icon IconeQt(IconeMsg i) {
    switch (i) {
    case IconeMsg::Erro:
        return QMessageBox::Critical;
    case IconeMsg::Pergunta:
        return QMessageBox::Question;
    case IconeMsg::Aviso:
        return QMessageBox::Warning;
    case IconeMsg::Informacao:
        return QMessageBox::Information;
    case IconeMsg::Nenhum:
        break;
    }
    return QMessageBox::NoIcon;
}

// Position (1-based) of the dialog's type in our list; the dialog may answer the text as
// shown, without the patterns.
int IndiceDoFiltro(const QStringList& filtros, const QString& escolhido) {
    // An exact match wins over a description alone, so the first loop finishes before the second
    // starts. With "Texto (*.txt)" in the list, "Texto" matches through the added " (", while
    // "Tex" does not. 0 means no match.
    for (int i = 0; i < filtros.size(); ++i)
        if (filtros[i] == escolhido) return i + 1;
    for (int i = 0; i < filtros.size(); ++i)
        if (!escolhido.isEmpty() && filtros[i].startsWith(escolhido + QStringLiteral(" ("))) return i + 1;
    return 0;
}

} // namespace

QStringList FiltrosQt(std::string_view filtro) {
    QStringList filtros;
    for (const EntradaFiltro& e : DividirFiltro(filtro)) {
        QStringList padroes;
        for (const std::string& p : e.padroes)
            padroes << (p == "*.*" ? QStringLiteral("*") : AnsiParaQString(p));
        QString descricao = AnsiParaQString(e.descricao).trimmed();
        // An entry without a description shows its patterns instead, or the file dialog, which
        // hides the patterns, would list a blank type.
        if (descricao.isEmpty()) descricao = padroes.join(QLatin1Char(' '));
        filtros << descricao + QStringLiteral(" (") + padroes.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filtros;
}

Botao UiQt::CaixaMensagem(std::string_view texto, std::string_view titulo, BotoesMsg botoes, IconeMsg icone,
                          Botao padrao) {
    return NaThreadDaInterface([&]() -> Botao {
        QMessageBox caixa(JanelaPai());
        caixa.setWindowTitle(Legenda(titulo));
        caixa.setTextFormat(Qt::PlainText); // "<F4> Localizar" is text, not markup
        caixa.setText(AnsiParaQString(texto));
        caixa.setIcon(IconeQt(icone));
        for (Botao b : BotoesDoConjunto(botoes)) {
            QPushButton* botao = caixa.addButton(BotaoQt(b));
            // addButton gives the button Qt's own caption, so ours must be set after it.
            botao->setText(AnsiParaQString(TextoBotao(b)));
        }
        caixa.setDefaultButton(BotaoQt(BotaoPadrao(botoes, padrao)));
        // Esc and the window's close box answer with this button.
        caixa.setEscapeButton(caixa.button(BotaoQt(BotaoEscape(botoes))));
        caixa.exec();
        const QMessageBox::StandardButton clicado = caixa.standardButton(caixa.clickedButton());
        // Qt's button is mapped back by running the same set through BotaoQt again; if none
        // matches, the answer is that of Esc.
        for (Botao b : BotoesDoConjunto(botoes))
            if (BotaoQt(b) == clicado) return b;
        return BotaoEscape(botoes);
    });
}

ResultadoTexto UiQt::PedirTexto(std::string_view titulo, std::string_view prompt, std::string_view padrao) {
    return NaThreadDaInterface([&]() -> ResultadoTexto {
        QInputDialog caixa(JanelaPai());
        caixa.setInputMode(QInputDialog::TextInput);
        caixa.setWindowTitle(Legenda(titulo));
        caixa.setLabelText(AnsiParaQString(prompt));
        caixa.setTextValue(AnsiParaQString(padrao));
        caixa.setOkButtonText(QStringLiteral("OK"));
        caixa.setCancelButtonText(AnsiParaQString("Cancelar"));
        if (caixa.exec() != QDialog::Accepted) return {};
        // The flag tells an accepted empty text from a cancel, which returns the default result.
        return {true, QStringParaAnsi(caixa.textValue())};
    });
}

ResultadoArquivo UiQt::Arquivo(const DialogoArquivo& d, bool salvar) {
    return NaThreadDaInterface([&]() -> ResultadoArquivo {
        const QStringList filtros = FiltrosQt(d.Filtro);
        QFileDialog caixa(JanelaPai(), AnsiParaQString(d.Titulo));
        caixa.setAcceptMode(salvar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // A save may name a new file; an open accepts one only when the caller does not require it
        // to exist.
        caixa.setFileMode(salvar || !d.ArquivoDeveExistir ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // The overwrite question is ours, in the program's language.
        caixa.setOption(QFileDialog::DontConfirmOverwrite, true);
        // The type list shows only the descriptions; the patterns are the filter's business.
        caixa.setOption(QFileDialog::HideNameFilterDetails, true);
        if (!d.PastaInicial.empty()) caixa.setDirectory(AnsiParaQString(d.PastaInicial));
        if (!filtros.isEmpty()) {
            caixa.setNameFilters(filtros);
            // Type indexes count from 1. With three types, 3 selects filtros[2], while 0 or 4
            // falls back to the first.
            const int indice = (d.IndiceFiltro >= 1 && d.IndiceFiltro <= filtros.size()) ? d.IndiceFiltro : 1;
            caixa.selectNameFilter(filtros[indice - 1]);
        }
        std::string extensao = d.ExtensaoPadrao;
        auto definirExtensao = [&caixa](std::string ext) {
            // Callers may give "txt" or ".txt"; the suffix is set without the dot.
            while (!ext.empty() && ext.front() == '.')
                ext.erase(0, 1);
            caixa.setDefaultSuffix(AnsiParaQString(ext));
        };
        if (d.ExtensaoDoTipo) {
            // Reads back the type selected above, so the filters must be in place before this. A
            // type's own extension takes precedence over ExtensaoPadrao.
            const int indice = IndiceDoFiltro(filtros, caixa.selectedNameFilter());
            if (indice >= 1) {
                const std::string ext = d.ExtensaoDoTipo(indice);
                if (!ext.empty()) extensao = ext;
            }
            // Changing the type changes the suffix added to a name typed without one; a type with
            // no extension of its own leaves the previous suffix in place. The lambda refers to
            // locals of this call, which are still alive because the user's choice arrives while
            // exec runs below.
            QObject::connect(&caixa, &QFileDialog::filterSelected, &caixa, [&](const QString& filtro) {
                const int i = IndiceDoFiltro(filtros, filtro);
                if (i < 1) return;
                const std::string ext = d.ExtensaoDoTipo(i);
                if (!ext.empty()) definirExtensao(ext);
            });
        }
        definirExtensao(extensao);
        if (!d.NomeArquivo.empty()) caixa.selectFile(AnsiParaQString(d.NomeArquivo));

        // A refused name shows the same dialog object again, so the chosen type and its suffix are
        // not set up anew.
        for (;;) {
            if (caixa.exec() != QDialog::Accepted || caixa.selectedFiles().isEmpty()) return {};
            const QString escolhido = caixa.selectedFiles().constFirst();
            // Names are held in Windows-1252: a letter it lacks would name another file.
            if (!CabeEmAnsi(escolhido)) {
                // This already runs on the interface thread, so the nested call shows its box at
                // once instead of queueing.
                CaixaMensagem("O nome escolhido contém caracteres que o programa não pode usar em nomes de "
                              "arquivo.\nEscolha outro nome ou outra pasta.",
                              d.Titulo, BotoesMsg::OK, IconeMsg::Aviso);
                continue;
            }
            ResultadoArquivo r;
            r.ok = true;
            r.caminho = QStringParaAnsi(escolhido);
            // No match gives 0, which is raised to 1, so the caller gets a 1-based index even when
            // there are no filters.
            r.indiceFiltro = std::max(1, IndiceDoFiltro(filtros, caixa.selectedNameFilter()));
            if (!salvar || !d.ConfirmarSobrescrever || !QFileInfo::exists(escolhido)) return r;
            const std::string pergunta =
                QStringParaAnsi(QFileInfo(escolhido).fileName()) + " já existe.\nDeseja substituí-lo?";
            // No is the requested default, so a stray Enter does not replace the file. Any answer
            // but Yes goes back to the dialog.
            if (CaixaMensagem(pergunta, d.Titulo, BotoesMsg::YesNo, IconeMsg::Aviso, IDNO) == IDYES) return r;
        }
    });
}

ResultadoArquivo UiQt::DialogoAbrir(const DialogoArquivo& dialogo) {
    return Arquivo(dialogo, false);
}

ResultadoArquivo UiQt::DialogoSalvar(const DialogoArquivo& dialogo) {
    return Arquivo(dialogo, true);
}

std::optional<std::uint32_t> UiQt::DialogoCor(std::uint32_t inicial) {
    return NaThreadDaInterface([&]() -> std::optional<std::uint32_t> {
        // Red is in the low byte: 0x00FF8040 unpacks to red 0x40, green 0x80 and blue 0xFF. The
        // top eight bits are ignored on the way in and zero on the way out.
        const QColor cor(static_cast<int>(inicial & 0xFF), static_cast<int>((inicial >> 8) & 0xFF),
                         static_cast<int>((inicial >> 16) & 0xFF));
        const QColor escolhida = QColorDialog::getColor(cor, JanelaPai());
        // A cancel yields an invalid colour, which keeps it apart from black, a valid 0.
        if (!escolhida.isValid()) return std::nullopt;
        return static_cast<std::uint32_t>(escolhida.red()) |
               (static_cast<std::uint32_t>(escolhida.green()) << 8) |
               (static_cast<std::uint32_t>(escolhida.blue()) << 16);
    });
}

std::optional<DadosFonte> UiQt::DialogoFonte(const DadosFonte& inicial) {
    return NaThreadDaInterface([&]() -> std::optional<DadosFonte> {
        // Qt needs a positive point size, so zero or less opens the dialog at 10.
        QFont fonte(AnsiParaQString(inicial.Nome), inicial.Tamanho > 0 ? inicial.Tamanho : 10,
                    inicial.Negrito ? QFont::Bold : QFont::Normal, inicial.Italico);
        fonte.setUnderline(inicial.Sublinhado);
        fonte.setStrikeOut(inicial.Riscado);
        bool ok = false;
        const QFont escolhida = QFontDialog::getFont(&ok, fonte, JanelaPai());
        if (!ok) return std::nullopt;
        // Starting from the initial data keeps whatever is not overwritten below.
        DadosFonte r = inicial;
        r.Nome = QStringParaAnsi(escolhida.family());
        // pointSize is -1 for a font sized in pixels; the size passed in then stays.
        if (escolhida.pointSize() > 0) r.Tamanho = escolhida.pointSize();
        // The flag has two states, so DemiBold and heavier weights all count as bold and reopen as
        // Bold.
        r.Negrito = escolhida.weight() >= QFont::DemiBold;
        r.Italico = escolhida.italic();
        r.Sublinhado = escolhida.underline();
        r.Riscado = escolhida.strikeOut();
        return r;
    });
}

int UiQt::ExecutarModal(FormularioModal& formulario) {
    return NaThreadDaInterface([&]() -> int { return formulario.Executar(); });
}

namespace {

bool TelaReal() {
    // The cast fails both for no application object and for one without widgets, so the platform
    // name is asked only when windows are possible.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString plataforma = QGuiApplication::platformName();
    return plataforma != QLatin1String("offscreen") && plataforma != QLatin1String("minimal");
}

ServicoUi* UiDaTela() {
    if (!TelaReal()) return nullptr;
    // Built on the first call that finds a real screen and kept until the program ends, so the
    // returned pointer stays valid.
    static UiQt qt;
    return &qt;
}

} // namespace

void InstalarServicosDaTela() {
    // The function is handed over, not its result, so the screen test is made whenever it is
    // called.
    DefinirUiDaTela(&UiDaTela);
    // Static because the clipboard code stores only its address.
    static AreaTransferenciaQt area;
    DefinirAreaTransferenciaPadrao(&area);
    if (QCoreApplication::instance()) DefinirNomePrograma(QStringParaAnsi(QCoreApplication::applicationName()));
}

} // namespace plat
