#pragma once
// Writes the undo snapshots on a thread of its own, so that an editing command answers
// before its snapshot reaches the disk. Each write holds its own bytes and its own open
// file; the thread never looks at the model. Writes run in the order they were queued.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Arquivos.h"

class CGravacaoDesfazer {
public:
    CGravacaoDesfazer() = default;
    ~CGravacaoDesfazer(); // finishes the queued writes
    CGravacaoDesfazer(const CGravacaoDesfazer&) = delete;
    CGravacaoDesfazer& operator=(const CGravacaoDesfazer&) = delete;

    // Creates the file's temporary beside it at once and queues the write of `dados`, which
    // puts it in place when complete. False, with nothing queued, when the temporary cannot
    // be created.
    bool Enfileirar(const std::string& caminho, std::string dados);
    // Returns once the file's write is over (done or failed); at once when none is pending.
    void Aguardar(const std::string& caminho);
    void AguardarTodas();
    // The file is not wanted any more: a write not begun is dropped (no file is made), a
    // running one is waited for, so the caller may delete the file afterwards.
    void Cancelar(const std::string& caminho);
    void CancelarTodas();
    // The files whose write failed since the last call; none of them is in place.
    std::vector<std::string> Falhas();
    // The buffer of a finished write, emptied, for the next snapshot's bytes (empty when
    // none is left): memory the process already touched fills far faster than new memory.
    // A buffer that PrepararReserva asked of the idle writer is waited for.
    std::string TomarReserva();
    // A snapshot's buffer written elsewhere (an undo's own), kept as that buffer when larger.
    void DevolverReserva(std::string buffer);
    // Makes such a buffer of `tamanho` bytes on the writer's thread, every page of it touched,
    // when the one kept is smaller: the first snapshot after a large project is opened need
    // not fill new memory while the command waits.
    void PrepararReserva(std::size_t tamanho);

    // Called on the writer's thread before each write; set before the first write. Lets a
    // test hold a write back, as a slow disk would.
    std::function<void(const std::string& caminho)> AntesDeEscrever;

private:
    struct SGravacao {
        std::string Caminho;
        std::string Dados;
        std::unique_ptr<plat::GravacaoSegura> Arquivo;
    };
    // At most this many writes wait besides the running one: a burst of commands on a large
    // model must not pile up copies of it in memory.
    static constexpr std::size_t MaximoNaFila = 2;

    void Trabalhar();
    bool Pendente(const std::string& caminho) const; // under m_

    std::mutex m_;
    std::condition_variable haTrabalho_, terminou_;
    std::deque<SGravacao> fila_;
    std::string emCurso_; // the file being written; empty when none
    std::vector<std::string> falhas_;
    std::string reserva_;
    std::size_t reservaPedida_ = 0; // bytes the writer's thread is to make a buffer of
    bool parar_ = false;
    std::thread thread_;
};
