#include "C_GravacaoDesfazer.h"

#include <utility>

#include "Arquivos.h"
#include "Sistema.h"

namespace {

// An empty string with room for `tamanho` bytes, every page of it touched. Its memory is
// advised for huge pages first: touching new memory 4 KB at a time is the cost of the buffer,
// tenths of a second for a large model, a few milliseconds in 2 MB pages.
std::string BufferTocado(std::size_t tamanho) {
    std::string buffer;
    buffer.reserve(tamanho); // a block this size is mapped anew and not touched yet
    plat::AconselharPaginasGrandes(buffer.data(), tamanho);
    buffer.resize(tamanho); // zero-filled: each page is touched here
    buffer.clear();
    return buffer;
}

} // namespace

CGravacaoDesfazer::~CGravacaoDesfazer() {
    {
        std::unique_lock<std::mutex> trava(m_);
        parar_ = true;
    }
    haTrabalho_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool CGravacaoDesfazer::Enfileirar(const std::string& caminho, std::string dados) {
    auto arquivo = std::make_unique<plat::GravacaoSegura>(caminho);
    if (!arquivo->Aberto()) return false;
    {
        std::unique_lock<std::mutex> trava(m_);
        terminou_.wait(trava, [this] { return fila_.size() < MaximoNaFila; });
        fila_.push_back({caminho, std::move(dados), std::move(arquivo)});
        if (!thread_.joinable()) thread_ = std::thread([this] { Trabalhar(); });
    }
    haTrabalho_.notify_one();
    return true;
}

bool CGravacaoDesfazer::Pendente(const std::string& caminho) const {
    if (emCurso_ == caminho) return true;
    for (const SGravacao& g : fila_)
        if (g.Caminho == caminho) return true;
    return false;
}

void CGravacaoDesfazer::Aguardar(const std::string& caminho) {
    std::unique_lock<std::mutex> trava(m_);
    terminou_.wait(trava, [&] { return !Pendente(caminho); });
}

void CGravacaoDesfazer::AguardarTodas() {
    std::unique_lock<std::mutex> trava(m_);
    terminou_.wait(trava, [this] { return fila_.empty() && emCurso_.empty(); });
}

void CGravacaoDesfazer::Cancelar(const std::string& caminho) {
    std::unique_ptr<plat::GravacaoSegura> descartado; // its temporary goes, outside the lock
    std::unique_lock<std::mutex> trava(m_);
    for (auto it = fila_.begin(); it != fila_.end(); ++it)
        if (it->Caminho == caminho) {
            descartado = std::move(it->Arquivo);
            fila_.erase(it);
            terminou_.notify_all(); // room in the queue
            break;
        }
    terminou_.wait(trava, [&] { return emCurso_ != caminho; });
}

void CGravacaoDesfazer::CancelarTodas() {
    std::deque<SGravacao> descartadas;
    std::unique_lock<std::mutex> trava(m_);
    descartadas.swap(fila_);
    terminou_.notify_all();
    terminou_.wait(trava, [this] { return emCurso_.empty(); });
}

std::vector<std::string> CGravacaoDesfazer::Falhas() {
    std::lock_guard<std::mutex> trava(m_);
    return std::exchange(falhas_, {});
}

std::string CGravacaoDesfazer::TomarReserva() {
    std::unique_lock<std::mutex> trava(m_);
    // A buffer asked of an idle writer is on its way and half made: waiting for it costs less
    // than a second one of new memory. Behind a write it would wait for the disk, so not then.
    terminou_.wait(trava, [this] { return reservaPedida_ == 0 || !fila_.empty() || !emCurso_.empty(); });
    return std::exchange(reserva_, {});
}

void CGravacaoDesfazer::DevolverReserva(std::string buffer) {
    buffer.clear();
    std::lock_guard<std::mutex> trava(m_);
    // The smaller of the two goes when `buffer` leaves, after the lock.
    if (buffer.capacity() > reserva_.capacity()) reserva_.swap(buffer);
}

void CGravacaoDesfazer::PrepararReserva(std::size_t tamanho) {
    {
        std::lock_guard<std::mutex> trava(m_);
        if (tamanho <= reserva_.capacity()) return;
        reservaPedida_ = tamanho;
        if (!thread_.joinable()) thread_ = std::thread([this] { Trabalhar(); });
    }
    haTrabalho_.notify_one();
}

void CGravacaoDesfazer::Trabalhar() {
    std::unique_lock<std::mutex> trava(m_);
    for (;;) {
        haTrabalho_.wait(trava, [this] { return parar_ || !fila_.empty() || reservaPedida_ > 0; });
        if (parar_ && fila_.empty()) return; // stopping, nothing left to write
        if (fila_.empty()) {
            const std::size_t tamanho = reservaPedida_;
            if (tamanho > reserva_.capacity()) {
                trava.unlock();
                std::string buffer = BufferTocado(tamanho);
                trava.lock();
                if (buffer.capacity() > reserva_.capacity()) reserva_.swap(buffer);
            }
            // Asked until made, so TomarReserva waits for it; a larger ask meanwhile stays.
            if (reservaPedida_ == tamanho) reservaPedida_ = 0;
            terminou_.notify_all();
            continue;
        }
        SGravacao g = std::move(fila_.front());
        fila_.pop_front();
        emCurso_ = g.Caminho;
        terminou_.notify_all(); // room in the queue
        trava.unlock();
        if (AntesDeEscrever) AntesDeEscrever(g.Caminho);
        const bool ok = g.Arquivo->Escrever(g.Dados) && g.Arquivo->Confirmar();
        g.Arquivo.reset(); // any temporary left goes before the write counts as over
        trava.lock();
        if (g.Dados.capacity() > reserva_.capacity()) {
            g.Dados.clear();
            reserva_.swap(g.Dados);
        }
        if (!ok) falhas_.push_back(emCurso_);
        emCurso_.clear();
        terminou_.notify_all();
    }
}
