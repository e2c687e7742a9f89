// User-interface services: the scripted service, the Qt service (each dialog answered as it
// shows, so nothing blocks), the service accessor and the application's exception guard.
#include "PastaTemporaria.h"
#include "AplicacaoTeste.h"
#include "Texto.h"
#include "TextoQt.h"
#include "Ui.h"
#include "FormularioQt.h"
#include "UiQt.h"
#include "UiRoteiro.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>

#include <atomic>
#include <deque>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

using namespace plat;

namespace {

// Installs a scripted service for one test and restores the default after it.
class UiTeste : public ::testing::Test {
protected:
    void SetUp() override { DefinirUi(&roteiro_); }
    void TearDown() override { DefinirUi(nullptr); }
    UiRoteiro roteiro_;
};

struct CasoMensagem {
    BotoesMsg botoes;
    Botao padrao;
    std::optional<UiRoteiro::Resposta> resposta;
    Botao esperado;
};

TEST_F(UiTeste, CaixaDeMensagemRespondePeloRoteiroOuPeloBotaoPadrao) {
    const CasoMensagem casos[] = {
        // Empty queue: the default button, which is the set's first unless one is named.
        {BotoesMsg::OK, IDNENHUM, std::nullopt, IDOK},
        {BotoesMsg::YesNo, IDNENHUM, std::nullopt, IDYES},
        {BotoesMsg::YesNoCancel, IDNENHUM, std::nullopt, IDYES},
        {BotoesMsg::YesNoCancel, IDNO, std::nullopt, IDNO},
        {BotoesMsg::YesNo, IDCANCEL, std::nullopt, IDYES}, // a default the set lacks
        {BotoesMsg::AbortRetryIgnore, IDNENHUM, std::nullopt, IDABORT},
        {BotoesMsg::RetryCancel, IDCANCEL, std::nullopt, IDCANCEL},
        // Queued button ids.
        {BotoesMsg::YesNoCancel, IDNENHUM, Botao{IDCANCEL}, IDCANCEL},
        {BotoesMsg::AbortRetryIgnore, IDNENHUM, Botao{IDIGNORE}, IDIGNORE},
        // Queued bool: true takes the default button, false the box's escape answer.
        {BotoesMsg::YesNo, IDNO, true, IDNO},
        {BotoesMsg::YesNo, IDNENHUM, false, IDNO},
        {BotoesMsg::YesNoCancel, IDNENHUM, false, IDCANCEL},
        {BotoesMsg::OKCancel, IDNENHUM, false, IDCANCEL},
        {BotoesMsg::OK, IDNENHUM, false, IDOK},
    };
    for (const auto& c : casos) {
        if (c.resposta) roteiro_.Responder(*c.resposta);
        EXPECT_EQ(Ui().CaixaMensagem("Texto", "Quelmar", c.botoes, IconeMsg::Pergunta, c.padrao), c.esperado)
            << "botoes " << static_cast<int>(c.botoes) << ", padrao " << c.padrao;
    }
    EXPECT_EQ(roteiro_.RespostasPendentes(), 0u);
}

TEST_F(UiTeste, FilaAtendeCadaCaixaNaOrdemERegistraOQueFoiMostrado) {
    DefinirTituloAplicacao("Quelmar3D");
    roteiro_.ResponderTexto("Vista Frontal");
    roteiro_.Responder(IDNO);
    roteiro_.ResponderArquivo("Galpão");
    roteiro_.ResponderConfirmacao(false);

    const ResultadoTexto nome = Ui().PedirTexto("Criar Vista", "Vista", "Nome");
    EXPECT_TRUE(nome.ok);
    EXPECT_EQ(nome.texto, "Vista Frontal");
    EXPECT_EQ(Ui().Perguntar("A estrutura foi alterada.\n\nDeseja salvar as alterações?", "Quelmar",
                             BotoesMsg::YesNoCancel),
              IDNO);

    DialogoArquivo salvar;
    salvar.Titulo = "Salvar como";
    salvar.Filtro = "Projetos (*.bw3)|*.bw3|Todos (*.*)|*.*";
    salvar.IndiceFiltro = 2;
    salvar.PastaInicial = "/tmp/obras\\";
    salvar.ExtensaoPadrao = "bw3";
    const ResultadoArquivo arquivo = Ui().DialogoSalvar(salvar);
    EXPECT_TRUE(arquivo.ok);
    EXPECT_EQ(arquivo.caminho, "/tmp/obras/Galpão.bw3"); // in the dialog's folder, with the extension
    EXPECT_EQ(arquivo.indiceFiltro, 2);

    EXPECT_EQ(Ui().CaixaEntrada("Localizar barra", "Número da barra:", "7"), "7"); // cancelled: the default

    // The queue is spent: an input box takes its default text, a file dialog is cancelled.
    const ResultadoTexto padrao = Ui().PedirTexto("Criar Grupo", "Nome", "Grupo 3");
    EXPECT_TRUE(padrao.ok);
    EXPECT_EQ(padrao.texto, "Grupo 3");
    DialogoArquivo abrir;
    abrir.Titulo = "Abrir";
    abrir.NomeArquivo = "exemplo.bw3";
    EXPECT_FALSE(Ui().DialogoAbrir(abrir).ok);
    Ui().MostrarMensagem("Nome já existente. Abortando");
    Ui().CaixaMensagem("O módulo de cálculo não foi encontrado", "", BotoesMsg::OK, IconeMsg::Erro);

    const auto m = roteiro_.Mostrados();
    ASSERT_EQ(m.size(), 8u);
    EXPECT_EQ(m[0].tipo, TipoTexto::Entrada);
    EXPECT_EQ(m[0].titulo, "Criar Vista");
    EXPECT_EQ(m[0].texto, "Vista");
    EXPECT_EQ(m[0].resposta, "Vista Frontal");
    EXPECT_EQ(m[1].tipo, TipoTexto::Mensagem);
    EXPECT_EQ(m[1].titulo, "Quelmar");
    EXPECT_EQ(m[1].texto, "A estrutura foi alterada.\n\nDeseja salvar as alterações?");
    EXPECT_EQ(m[1].botoes, BotoesMsg::YesNoCancel);
    EXPECT_EQ(m[1].icone, IconeMsg::Pergunta);
    EXPECT_EQ(m[1].resposta, "No");
    EXPECT_EQ(m[2].tipo, TipoTexto::SalvarArquivo);
    EXPECT_EQ(m[2].titulo, "Salvar como");
    EXPECT_EQ(m[3].resposta, "Cancel");
    EXPECT_EQ(m[5].tipo, TipoTexto::AbrirArquivo);
    EXPECT_EQ(m[5].resposta, "Cancel");
    // ShowMessage and an empty caption both show the application title.
    EXPECT_EQ(m[6].titulo, "Quelmar3D");
    EXPECT_EQ(m[6].texto, "Nome já existente. Abortando");
    EXPECT_EQ(m[7].titulo, "Quelmar3D");
    EXPECT_EQ(m[7].icone, IconeMsg::Erro);

    roteiro_.LimparMostrados();
    EXPECT_TRUE(roteiro_.Mostrados().empty());
}

TEST_F(UiTeste, DialogosDeCorEFonteDevolvemORespondidoOuCancelam) {
    roteiro_.ResponderCor(0x00FF8040);
    DadosFonte arial;
    arial.Nome = "Arial";
    arial.Tamanho = 12;
    arial.Negrito = true;
    roteiro_.ResponderFonte(arial);
    roteiro_.Responder(IDOK);
    EXPECT_EQ(Ui().DialogoCor(0x123456), std::optional<std::uint32_t>(0x00FF8040));
    const auto fonte = Ui().DialogoFonte(DadosFonte{});
    ASSERT_TRUE(fonte);
    EXPECT_EQ(fonte->Tamanho, 12);
    EXPECT_TRUE(fonte->Negrito);
    EXPECT_EQ(Ui().DialogoCor(0x123456), std::optional<std::uint32_t>(0x123456)); // OK keeps the colour
    EXPECT_FALSE(Ui().DialogoCor(0x123456));                                      // empty queue: cancelled
    EXPECT_FALSE(Ui().DialogoFonte(DadosFonte{}));
}

TEST_F(UiTeste, RespostaQueNaoServeParaACaixaFalhaAlto) {
    roteiro_.ResponderTexto("Sim");
    EXPECT_THROW(Ui().Perguntar("Continuar?"), ErroRoteiro);
    roteiro_.Responder(IDYES);
    EXPECT_THROW(Ui().CaixaMensagem("Pronto", "Quelmar", BotoesMsg::OK), ErroRoteiro);
    roteiro_.ResponderCor(0);
    EXPECT_THROW(Ui().PedirTexto("Nome", "Nome", ""), ErroRoteiro);
}

TEST_F(UiTeste, EcoEscreveCadaTextoEmUtf8) {
    std::FILE* eco = std::tmpfile();
    ASSERT_NE(eco, nullptr);
    roteiro_.DefinirEco(eco);
    Ui().Perguntar("Deseja salvar as alterações?", "Atenção!", BotoesMsg::YesNo);
    roteiro_.DefinirEco(nullptr);
    Ui().MostrarMensagem("não ecoado");

    std::rewind(eco);
    std::string saida(256, '\0');
    saida.resize(std::fread(saida.data(), 1, saida.size(), eco));
    std::fclose(eco);
    // Windows-1252 in memory, UTF-8 on the stream: "ç" is C3 A7, "õ" C3 B5, "ç" of Atenção too.
    EXPECT_NE(saida.find("Aten\xC3\xA7\xC3\xA3o!"), std::string::npos) << saida;
    EXPECT_NE(saida.find("altera\xC3\xA7\xC3\xB5"
                         "es?"),
              std::string::npos)
        << saida;
    EXPECT_NE(saida.find("Yes"), std::string::npos) << saida;
    EXPECT_EQ(saida.find("ecoado"), std::string::npos);
    EXPECT_EQ(saida.find('\xE7'), std::string::npos); // no raw Windows-1252 byte left
}

TEST(FiltroArquivos, DivideNoFormatoDoOriginal) {
    const auto f = DividirFiltro(
        "Arquivos Suportados|*.dxf;*.bw3;*.em;*.s2k|Drawing Interchange Format|*.dxf|Todos os arquivos|*.*");
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].descricao, "Arquivos Suportados");
    EXPECT_EQ(f[0].padroes, (std::vector<std::string>{"*.dxf", "*.bw3", "*.em", "*.s2k"}));
    EXPECT_EQ(f[2].padroes, (std::vector<std::string>{"*.*"}));
    EXPECT_TRUE(DividirFiltro("").empty());
    const auto sozinha = DividirFiltro("Planilha");
    ASSERT_EQ(sozinha.size(), 1u);
    EXPECT_EQ(sozinha[0].padroes, (std::vector<std::string>{"*"}));

    // Qt filters: patterns joined by blanks; "*.*" means every file, with or without extension.
    const QStringList qt = FiltrosQt("Projetos (*.bw3)|*.bw3|Todos (*.*)|*.*|Modelos|*.dxf; *.s2k");
    EXPECT_EQ(qt, (QStringList{QStringLiteral("Projetos (*.bw3) (*.bw3)"), QStringLiteral("Todos (*.*) (*)"),
                               QStringLiteral("Modelos (*.dxf *.s2k)")}));
}

TEST(FiltroArquivos, ExtensaoPadraoSoQuandoONomeNaoTemExtensao) {
    const struct {
        const char* caminho;
        const char* ext;
        const char* esperado;
    } casos[] = {
        {"a/b/proj", "bw3", "a/b/proj.bw3"},
        {"a/b/proj", ".bw3", "a/b/proj.bw3"},
        {"obra.v2/proj", "bw3", "obra.v2/proj.bw3"}, // a dot in a folder is no extension
        {"c:\\obra.v2\\proj", "csv", "c:\\obra.v2\\proj.csv"},
        {"a/proj.dxf", "bw3", "a/proj.dxf"},
        {"a/proj", "", "a/proj"},
        {"a/", "bw3", "a/"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AplicarExtensaoPadrao(c.caminho, c.ext), c.esperado) << c.caminho;
}

TEST_F(UiTeste, FormularioModalTomaOBotaoPadraoSemRoteiro) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);

    // A default button whose handler accepts.
    QDialog aceita;
    aceita.setObjectName("Frm_Aceita");
    auto* ok = new QPushButton("OK", &aceita);
    auto* cancela = new QPushButton("Cancelar", &aceita);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &aceita, &QDialog::accept);
    QObject::connect(cancela, &QPushButton::clicked, &aceita, &QDialog::reject);
    EXPECT_EQ(plat::ExecutarModal(aceita), IDOK);

    // A default button whose check refuses: the form stays open, so the batch answer is Cancel.
    QDialog recusa;
    recusa.setWindowTitle(AnsiParaQString("Configurações"));
    auto* confirma = new QPushButton("OK", &recusa);
    confirma->setDefault(true);
    QObject::connect(confirma, &QPushButton::clicked, &recusa,
                     [] { Ui().MostrarMensagem("O valor de Comprimento deve ser diferente de zero"); });
    EXPECT_EQ(plat::ExecutarModal(recusa), IDCANCEL);

    // A button box: its accepting button answers.
    QDialog caixa;
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &caixa);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &caixa, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &caixa, &QDialog::reject);
    EXPECT_EQ(plat::ExecutarModal(caixa), IDOK);

    // A script step fills the form.
    QDialog nome;
    auto* edit = new QLineEdit(&nome);
    roteiro_.ResponderModal(plat::PassoDialogo([edit](QDialog&) {
        edit->setText("Pilar 1");
        return static_cast<int>(IDOK);
    }));
    EXPECT_EQ(plat::ExecutarModal(nome), IDOK);
    EXPECT_EQ(edit->text(), QStringLiteral("Pilar 1"));

    const auto m = roteiro_.Mostrados();
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0].tipo, TipoTexto::Formulario);
    EXPECT_EQ(m[0].texto, "Frm_Aceita");
    EXPECT_EQ(m[1].tipo, TipoTexto::Mensagem); // the refusal shown by the form's handler
    EXPECT_EQ(m[2].titulo, "Configurações");
    EXPECT_EQ(m[2].resposta, "Cancel");

    // A dialog the form owns answers for itself, never for its owner: the owner, whose own
    // default button is off, is accepted, and the owned dialog is left alone.
    QDialog dono;
    auto* continuar = new QPushButton("Continuar", &dono);
    continuar->setDefault(true);
    continuar->setEnabled(false);
    auto* filho = new QDialog(&dono);
    auto* okFilho = new QPushButton("OK", filho);
    okFilho->setDefault(true);
    bool filhoAceito = false;
    QObject::connect(okFilho, &QPushButton::clicked, filho, [&] { filhoAceito = true; });
    new QDialogButtonBox(QDialogButtonBox::Ok, filho);
    EXPECT_EQ(plat::ExecutarModal(dono), IDOK);
    EXPECT_FALSE(filhoAceito);
}

TEST(ServicoUiAtual, PadraoSemTelaEOScriptadoEInstalarSubstitui) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    DefinirUi(nullptr);
    // Off-screen nobody could press a button: the default service must never block.
    EXPECT_NE(dynamic_cast<UiRoteiro*>(&Ui()), nullptr);
    EXPECT_EQ(Ui().CaixaMensagem("?", "Quelmar", BotoesMsg::YesNo), IDYES);

    auto proprio = std::make_unique<UiRoteiro>();
    UiRoteiro* p = proprio.get();
    DefinirUi(std::move(proprio));
    EXPECT_EQ(&Ui(), p);
    UiRoteiro externo;
    DefinirUi(&externo);
    EXPECT_EQ(&Ui(), &externo);
    DefinirUi(nullptr);
    EXPECT_NE(&Ui(), &externo);
}

// Answers the Qt service's dialogs as each one shows, so they run for real without blocking:
// the steps, in the order the dialogs are expected, each with the kind of dialog it answers.
// The answer runs in the dialog's own loop, just after its show event. A dialog of another
// kind, or one past the last step, fails the test and is turned down at once; and once the
// deadline passes every dialog still open is closed and the test fails, so a dialog nobody
// answers ends the test in seconds instead of hanging it. The verdict never waits for a clock.
class Respondedor : public QObject {
public:
    explicit Respondedor(int prazoMs = 20000) {
        qApp->installEventFilter(this);
        prazo_.setSingleShot(true);
        QObject::connect(&prazo_, &QTimer::timeout, this, [this] {
            ADD_FAILURE() << "um diálogo ficou sem resposta";
            expirou_ = true;
            FecharModais();
        });
        prazo_.start(prazoMs);
    }
    ~Respondedor() override {
        qApp->removeEventFilter(this);
        EXPECT_TRUE(passos_.empty()) << passos_.size() << " diálogo(s) esperado(s) não apareceram";
    }

    template <class T> Respondedor& Responder(std::function<void(T&)> passo) {
        passos_.push_back([passo](QDialog& d) {
            T* caixa = qobject_cast<T*>(&d);
            if (!caixa) return false;
            passo(*caixa);
            return true;
        });
        return *this;
    }
    bool Expirou() const { return expirou_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show && objeto->isWidgetType()) {
            auto* dialogo = qobject_cast<QDialog*>(objeto);
            if (dialogo && dialogo->isWindow()) {
                const QPointer<QDialog> alvo(dialogo);
                QMetaObject::invokeMethod(this, [this, alvo] { Atender(alvo); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    void Atender(const QPointer<QDialog>& dialogo) {
        if (!dialogo || !dialogo->isVisible()) return;
        if (expirou_) {
            dialogo->reject();
            return;
        }
        if (passos_.empty() || !passos_.front()(*dialogo)) {
            ADD_FAILURE() << "diálogo inesperado: " << dialogo->metaObject()->className() << " \""
                          << dialogo->windowTitle().toStdString() << "\"";
            dialogo->reject();
            return;
        }
        passos_.pop_front();
    }
    static void FecharModais() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
    }

    std::deque<std::function<bool(QDialog&)>> passos_;
    QTimer prazo_;
    bool expirou_ = false;
};

// The file name typed in a file dialog, as the user types it: what is typed is what the dialog
// answers, whatever was selected in its list before.
void DigitarNomeArquivo(QFileDialog& caixa, const QString& nome) {
    if (auto* lista = caixa.findChild<QAbstractItemView*>(QStringLiteral("listView")); lista && lista->selectionModel())
        lista->selectionModel()->clear();
    QLineEdit* campo = caixa.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(campo, nullptr);
    campo->setText(nome);
}

TEST(UiQtTeste, CaixasDoQtMostramOTextoEDevolvemOBotaoEscolhido) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    UiQt qt;

    QStringList textos;
    QString titulo, padrao, texto, mostrado;
    Qt::TextFormat formato = Qt::AutoText;
    Respondedor respostas;
    respostas.Responder<QMessageBox>([&](QMessageBox& caixa) {
        titulo = caixa.windowTitle();
        texto = caixa.text();
        formato = caixa.textFormat();
        for (QAbstractButton* b : caixa.buttons())
            textos << b->text();
        padrao = caixa.defaultButton()->text();
        caixa.defaultButton()->click();
    });
    EXPECT_EQ(qt.CaixaMensagem("<F4> Localizar", "Atenção", BotoesMsg::YesNoCancel, IconeMsg::Aviso, IDNO),
              IDNO);
    EXPECT_EQ(titulo, AnsiParaQString("Atenção"));
    EXPECT_EQ(texto, QStringLiteral("<F4> Localizar"));
    EXPECT_EQ(formato, Qt::PlainText); // never read as markup
    textos.sort();
    EXPECT_EQ(textos,
              (QStringList{QStringLiteral("&Não"), QStringLiteral("&Sim"), QStringLiteral("Cancelar")}));
    EXPECT_EQ(padrao, QStringLiteral("&Não"));

    // Closing the box without a choice answers its escape button.
    respostas.Responder<QMessageBox>([](QMessageBox& caixa) { caixa.close(); });
    EXPECT_EQ(qt.CaixaMensagem("Salvar?", "Quelmar", BotoesMsg::YesNoCancel), IDCANCEL);

    // The input box converts both ways: the default shown as Unicode, the answer back in Windows-1252.
    respostas.Responder<QInputDialog>([&](QInputDialog& caixa) {
        mostrado = caixa.textValue();
        caixa.setTextValue(QStringLiteral("Galpão"));
        caixa.accept();
    });
    const ResultadoTexto r = qt.PedirTexto("Criar Vista", "Vista", "Ação");
    EXPECT_EQ(mostrado, QStringLiteral("Ação"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.texto, "Galpão");
    respostas.Responder<QInputDialog>([](QInputDialog& caixa) { caixa.reject(); });
    EXPECT_FALSE(qt.PedirTexto("Criar Vista", "Vista", "Nome").ok);
}

// An object whose event handler throws, to prove the application reports and goes on.
class Lancador : public QObject {
public:
    static inline const QEvent::Type kLancarPadrao = static_cast<QEvent::Type>(QEvent::registerEventType());
    static inline const QEvent::Type kLancarOutro = static_cast<QEvent::Type>(QEvent::registerEventType());
    static inline const QEvent::Type kNormal = static_cast<QEvent::Type>(QEvent::registerEventType());
    int normais = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() == kLancarPadrao) throw std::runtime_error("Falha no cálculo da barra 3");
        if (e->type() == kLancarOutro) throw 42;
        if (e->type() == kNormal) {
            ++normais;
            return true;
        }
        return QObject::event(e);
    }
};

TEST_F(UiTeste, ExcecaoEmTratadorDeEventoViraMensagemEOProgramaSegue) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    DefinirTituloAplicacao("Quelmar3D");
    Lancador alvo;
    QCoreApplication::postEvent(&alvo, new QEvent(Lancador::kLancarPadrao));
    QCoreApplication::postEvent(&alvo, new QEvent(Lancador::kLancarOutro));
    QCoreApplication::postEvent(&alvo, new QEvent(Lancador::kNormal));
    QCoreApplication::sendPostedEvents(&alvo);
    EXPECT_EQ(alvo.normais, 1); // the events after the failures were still handled

    const auto m = roteiro_.Mostrados();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].titulo, "Quelmar3D");
    EXPECT_EQ(m[0].texto, "Falha no cálculo da barra 3");
    EXPECT_EQ(m[0].icone, IconeMsg::Erro);
    EXPECT_EQ(m[1].texto, "Ocorreu um erro não especificado");

    // The report itself fails (a wrong script step): the text goes to stderr, nothing escapes.
    roteiro_.ResponderTexto("resposta errada");
    QCoreApplication::postEvent(&alvo, new QEvent(Lancador::kLancarPadrao));
    QCoreApplication::postEvent(&alvo, new QEvent(Lancador::kNormal));
    ::testing::internal::CaptureStderr();
    QCoreApplication::sendPostedEvents(&alvo);
    const std::string erro = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(erro.find("Falha no c\xC3\xA1lculo da barra 3"), std::string::npos) << erro;
    EXPECT_EQ(alvo.normais, 2);
}

} // namespace

namespace {

TEST(UiQtTeste, DialogoSalvarUsaFiltroExtensaoEPerguntaAntesDeSubstituir) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    namespace fs = std::filesystem;
    const std::string pasta = CriarPastaTemporaria("qm_ui").string();
    std::ofstream(fs::path(pasta) / fs::u8path("Galp\xC3\xA3o.dxf")) << "0\n";

    DialogoArquivo d;
    d.Titulo = "Exportar";
    d.Filtro = "Arquivo Nativo|*.bw3|Drawing Interchange Format|*.dxf|Todos os arquivos|*.*";
    d.IndiceFiltro = 2;
    d.PastaInicial = pasta;
    d.ExtensaoPadrao = ".dxf";
    d.ConfirmarSobrescrever = true;

    QString filtroInicial, pergunta;
    UiQt qt;
    Respondedor respostas;
    respostas
        .Responder<QFileDialog>([&](QFileDialog& caixa) {
            filtroInicial = caixa.selectedNameFilter();
            DigitarNomeArquivo(caixa, QStringLiteral("Galpão"));
            static_cast<QDialog&>(caixa).accept(); // as the Save button does
        })
        .Responder<QMessageBox>([&](QMessageBox& questao) {
            pergunta = questao.text();
            questao.button(QMessageBox::No)->click(); // keep the file: the dialog comes back
        })
        .Responder<QFileDialog>([](QFileDialog& denovo) {
            DigitarNomeArquivo(denovo, QStringLiteral("Ação"));
            static_cast<QDialog&>(denovo).accept();
        });
    const ResultadoArquivo r = qt.DialogoSalvar(d);
    EXPECT_TRUE(filtroInicial.startsWith(QStringLiteral("Drawing Interchange Format")))
        << filtroInicial.toStdString();
    EXPECT_EQ(pergunta, QStringLiteral("Galpão.dxf já existe.\nDeseja substituí-lo?"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.caminho, pasta + "/Ação.dxf");
    EXPECT_EQ(r.indiceFiltro, 2);
    std::error_code ec;
    fs::remove_all(pasta, ec);
}

// The stock parts of the file dialog speak Portuguese under the program's captions.
TEST(UiQtTeste, DialogoAbrirTemOsBotoesDoQtEmPortugues) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    DialogoArquivo d;
    d.Titulo = "Abrir";
    d.Filtro = "Arquivos do Quelmar3D|*.bw3";
    QString abrir, cancelar;
    UiQt qt;
    Respondedor respostas;
    respostas.Responder<QFileDialog>([&](QFileDialog& caixa) {
        if (auto* botoes = caixa.findChild<QDialogButtonBox*>()) {
            if (QPushButton* b = botoes->button(QDialogButtonBox::Open)) abrir = b->text().remove(u'&');
            if (QPushButton* b = botoes->button(QDialogButtonBox::Cancel)) cancelar = b->text().remove(u'&');
        }
        caixa.reject();
    });
    EXPECT_FALSE(qt.DialogoAbrir(d).ok);
    EXPECT_EQ(abrir, QStringLiteral("Abrir"));
    EXPECT_EQ(cancelar, QStringLiteral("Cancelar"));
}

TEST(UiQtTeste, ChamadaDeOutraThreadRodaNaThreadDaInterface) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    UiQt qt;
    bool naThreadDaInterface = false;
    Respondedor respostas;
    respostas.Responder<QMessageBox>([&](QMessageBox& caixa) {
        naThreadDaInterface = caixa.thread() == QCoreApplication::instance()->thread();
        caixa.button(QMessageBox::Retry)->click();
    });
    std::atomic<int> resposta{-1};
    std::thread trabalhador([&] {
        resposta = qt.CaixaMensagem("Tentar de novo?", "Análise 3D", BotoesMsg::RetryCancel);
        // Wakes the loop below at once.
        QMetaObject::invokeMethod(qApp, [] {}, Qt::QueuedConnection);
    });
    // The box is answered or, past the deadline, closed: either way the worker's call returns.
    while (resposta == -1 && !respostas.Expirou())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // A call that never reached the interface thread leaves the worker waiting: end here.
    if (resposta == -1) std::abort();
    trabalhador.join();
    EXPECT_EQ(resposta, IDRETRY);
    EXPECT_TRUE(naThreadDaInterface);
}

} // namespace
